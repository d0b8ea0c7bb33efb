#include "text_table.h"

#include <stdexcept>

#include "cp1250.h"

namespace brimtal {
namespace {

// Columns: Czech, English, German. Spaces count: the protocol labels are 24 characters wide.
constexpr Cp1250Literal kTexts[kTextCount][kLanguageCount] = {
    /* txLabelL      */ {u8"Délka válce  L =", u8"Cylinder length  L =", u8"Walzelänge  L ="},
    /* txLabelS      */ {u8"Šířka kotouče  S =", u8"Wheel width  S =", u8"Scheibenbreite  S ="},
    /* txLabelV      */ {u8"Převýšení na válci  h =", u8"Reach over  h =", u8"Überhöhung  h ="},
    /* txLabelR      */
    {u8"Průměr opsané křivky  D =", u8"Diameter Circumscribe  D =", u8"Kurvedurchmesser  D ="},
    /* txLabelVK     */
    {u8"Min. převýšení kotouče =", u8"Wheel Reach over min. =", u8"Min. Scheibenüberhöhung ="},
    /* txLabelRK     */
    {u8"Max. průměr orovnání kotouče =", u8"Max. Wheel Diameter =", u8"Max. Scheibendurchmesser ="},
    /* txLabelM      */
    {u8"Vzdálenost měřicích bodů =", u8"Measer Points Distance =", u8"Messpunktenabstand ="},
    /* txMaxValue    */ {u8"Max. hodnota", u8"Max. value", u8"Max. Wert"},
    /* txMinValue    */ {u8"Min. hodnota", u8"Min. value", u8"Min. Wert"},
    /* txDataFile    */ {u8"Soubor výpočtu:", u8"Data file:", u8"Datendatei:"},
    /* txFolder      */ {u8"Složka", u8"Directory", u8"Folder"},
    /* txCalculate   */ {u8"Výpočet", u8"Calculation", u8"Berechnung"},
    /* txRepL        */
    {u8"   Délka válce          ", u8"Cylinder length         ", u8"Walzelänge              "},
    /* txRepV        */
    {u8"   Převýšení na válci   ", u8"Reach over              ", u8"Überhöhung              "},
    /* txRepR        */
    {u8"   Průměr opsané křivky ", u8"Diameter Circumscribe   ", u8"Kurvedurchmesser        "},
    /* txRepRK       */
    {u8"   Max. průměr orovnání ", u8"Max. Wheel Diameter     ", u8"Max. Scheibendurchmesser"},
    /* txRepM        */
    {u8"   Vzdálenost měr. bodů ", u8"Measer Points Distance  ", u8"Messpunktenabstand      "},
    /* txRepColumns  */
    {u8"Vzd.     zadaná               měřená", u8"Distance entered             measured",
     u8"Abst.    Solw.                Istw."},
    /* txSaveTitle   */ {u8"Uložit SOUBOR", u8"Save FILE", u8"Speichern DATEI"},
    /* txAllFiles    */ {u8"Všechny soubory", u8"All files", u8"Alle Dateien"},
    /* txFiles       */ {u8"Soubory", u8"Files", u8"Dateien"},
    /* txDone        */ {u8"Hotovo!", u8"Done!", u8"Erledigt!"},
    /* txCalculating */ {u8"Probíhá výpočet...", u8"Calculating...", u8"Berechnen..."},
    /* txWriteError  */ {u8"Chyba zápisu!", u8"Write error!", u8"Schreibfehler!"},
    /* txPathUnsupported */
    {u8"Cesta obsahuje nepodporovaný znak", u8"The path holds an unsupported character",
     u8"Der Pfad enthält ein ungültiges Zeichen"},
    /* txPathControl */
    {u8"Cesta obsahuje řídicí znak", u8"The path holds a control character",
     u8"Der Pfad enthält ein Steuerzeichen"},
    // The protocol's summary after the table: 24 characters, like the header's labels.
    /* txRepTolerance        */
    {u8"   Tolerance ±          ", u8"Tolerance ±             ", u8"Toleranz ±              "},
    /* txRepLargestDeviation */
    {u8"   Největší odchylka    ", u8"Largest deviation       ", u8"Größte Abweichung       "},
    /* txRepCrown            */
    {u8"   Dosažené převýšení   ", u8"Achieved crown          ", u8"Erreichte Überhöhung    "},
    /* txRepTaper            */
    {u8"   Kuželovitost P-L     ", u8"Taper right-left        ", u8"Konizität rechts-links  "},
    /* txRepFitResidual      */
    {u8"   Max. od proložení    ", u8"Largest off the fit     ", u8"Größte vom Ausgleich    "},
    /* txRepVerdict          */
    {u8"   Výsledek             ", u8"Verdict                 ", u8"Ergebnis                "},
    /* txVerdictNone         */ {u8"Bez tolerance", u8"No tolerance", u8"Ohne Toleranz"},
    /* txVerdictIncomplete   */ {u8"Neúplné měření", u8"Incomplete", u8"Unvollständig"},
    /* txVerdictWithin       */ {u8"V toleranci", u8"Within tolerance", u8"In Toleranz"},
    /* txVerdictOut          */ {u8"Mimo toleranci", u8"Out of tolerance", u8"Außer Toleranz"},
    /* txLeft                */ {u8"vlevo", u8"left", u8"links"},
    /* txRight               */ {u8"vpravo", u8"right", u8"rechts"},
    // The reading table in the window.
    /* txTolerance           */ {u8"± tolerance", u8"± tolerance", u8"± Toleranz"},
    /* txColDistance         */ {u8"Vzd. [mm]", u8"Distance [mm]", u8"Abst. [mm]"},
    /* txColTarget           */ {u8"Zadaná", u8"Target", u8"Sollwert"},
    /* txColLeft             */ {u8"Měřená vlevo", u8"Left (-x)", u8"Istwert links"},
    /* txColRight            */ {u8"Měřená vpravo", u8"Right (+x)", u8"Istwert rechts"},
    /* txColDevLeft          */ {u8"Odchylka L", u8"Deviation L", u8"Abweichung L"},
    /* txColDevRight         */ {u8"Odchylka P", u8"Deviation R", u8"Abweichung R"},
    /* txColMarkLeft         */ {u8"L", u8"L", u8"L"},
    /* txColMarkRight        */ {u8"P", u8"R", u8"R"},
    /* txNotANumber          */ {u8"Není číslo", u8"Not a number", u8"Keine Zahl"},
    /* txOpen                */ {u8"Otevřít", u8"Open", u8"Öffnen"},
    /* txNotAProtocol        */
    {u8"Soubor není protokol Brimtal", u8"Not a Brimtal protocol", u8"Kein Brimtal-Protokoll"},
    /* txOpenTitle           */ {u8"Otevřít protokol", u8"Open protocol", u8"Protokoll öffnen"},
    /* txProtocols           */ {u8"Protokoly", u8"Protocols", u8"Protokolle"},
    // The plot and the PDF protocol.
    /* txPlotX               */
    {u8"Vzdálenost od středu [mm]", u8"Distance from the middle [mm]",
     u8"Abstand von der Mitte [mm]"},
    /* txPlotY               */ {u8"Hloubka [mm]", u8"Depth [mm]", u8"Tiefe [mm]"},
    /* txPlotExaggeration    */ {u8"svisle zvětšeno", u8"vertical scale", u8"senkrecht überhöht"},
    /* txLegendTarget        */ {u8"zadaný profil", u8"target profile", u8"Sollprofil"},
    /* txLegendBand          */ {u8"tolerance", u8"tolerance", u8"Toleranz"},
    /* txLegendWithin        */
    {u8"měření v toleranci", u8"reading within", u8"Istwert in Toleranz"},
    /* txLegendOut           */
    {u8"měření mimo toleranci", u8"reading out", u8"Istwert außer Toleranz"},
    /* txLegendReading       */ {u8"měření", u8"reading", u8"Istwert"},
    /* txLegendFit           */
    {u8"dosažené převýšení", u8"achieved crown", u8"erreichte Überhöhung"},
    /* txPdfTitle            */
    {u8"Protokol měření převýšení válce", u8"Roll crown measuring protocol",
     u8"Messprotokoll Walzenbombierung"},
    /* txPdfDate             */ {u8"Datum a čas", u8"Date and time", u8"Datum und Uhrzeit"},
    /* txPdfInputs           */
    {u8"Zadání a odvozené hodnoty", u8"Inputs and derived values",
     u8"Eingaben und abgeleitete Werte"},
    /* txPdfOperator         */ {u8"Obsluha", u8"Operator", u8"Bediener"},
    /* txPdfInspector        */ {u8"Kontrolor", u8"Inspector", u8"Prüfer"},
    /* txPdfPage             */ {u8"Strana", u8"Page", u8"Seite"},
    /* txPdf                 */ {u8"PDF", u8"PDF", u8"PDF"},
    /* txPrint               */ {u8"Tisk", u8"Print", u8"Drucken"},
    /* txInputsNotAccepted   */
    {u8"Nejprve opravte odmítnuté hodnoty", u8"Correct the refused values first",
     u8"Zuerst die abgelehnten Werte korrigieren"},
    /* txRollId              */ {u8"Číslo válce", u8"Roll ID", u8"Walzennummer"},
    /* txDiameterBefore      */ {u8"Průměr před", u8"Diameter before", u8"Durchmesser vorher"},
    /* txDiameterAfter       */ {u8"Průměr po", u8"Diameter after", u8"Durchmesser nachher"},
    /* txRollIdRefused       */
    {u8"Jen písmena, číslice a -_./, nejvýše 32 znaků",
     u8"Letters, digits and -_./ only, at most 32",
     u8"Nur Buchstaben, Ziffern und -_./, höchstens 32"},
    /* txDiameterAfterAboveBefore */
    {u8"Průměr po je větší než průměr před", u8"The diameter after exceeds the one before",
     u8"Durchmesser nachher größer als vorher"},
    /* txHistoryNotWritten   */
    {u8"Protokol zapsán, historie ne", u8"Protocol written, history not",
     u8"Protokoll geschrieben, Verlauf nicht"},
    /* txHistoryCannotOpen   */
    {u8"soubor historie nelze otevřít", u8"the history file cannot be opened",
     u8"die Verlaufsdatei lässt sich nicht öffnen"},
    /* txHistoryDamaged      */
    {u8"soubor historie je poškozený nebo cizí", u8"the history file is damaged or not a history",
     u8"die Verlaufsdatei ist beschädigt oder fremd"},
    /* txHistoryNewerSchema  */
    {u8"soubor historie je z novější verze", u8"the history file is from a newer Brimtal",
     u8"die Verlaufsdatei stammt von einer neueren Version"},
    /* txHistoryReadOnly     */
    {u8"soubor historie je jen pro čtení", u8"the history file is read-only",
     u8"die Verlaufsdatei ist schreibgeschützt"},
    /* txHistoryBusy         */
    {u8"soubor historie drží jiný program", u8"another program holds the history file",
     u8"ein anderes Programm hält die Verlaufsdatei"},
    /* txHistoryDiskFull     */
    {u8"disk je plný", u8"the disk is full", u8"der Datenträger ist voll"},
    /* txHistoryOther        */ {u8"chyba databáze", u8"a database error", u8"ein Datenbankfehler"},
    /* txHistory             */ {u8"Historie", u8"History", u8"Verlauf"},
    /* txHistoryRoll         */ {u8"Válec:", u8"Roll:", u8"Walze:"},
    /* txColTime             */ {u8"Datum a čas", u8"Date and time", u8"Datum und Uhrzeit"},
    /* txColGrinder          */ {u8"Bruska", u8"Grinder", u8"Schleifmaschine"},
    /* txColOperator         */ {u8"Obsluha", u8"Operator", u8"Bediener"},
    /* txColDiameterAfter    */ {u8"Průměr po", u8"Diameter after", u8"Durchmesser nachher"},
    /* txColStockRemoved     */ {u8"Úběr", u8"Stock removed", u8"Abtrag"},
    /* txColH                */ {u8"h", u8"h", u8"h"},
    /* txColCrown            */
    {u8"Dosažené převýšení", u8"Achieved crown", u8"Erreichte Überhöhung"},
    /* txColTaper            */ {u8"Kuželovitost", u8"Taper", u8"Konizität"},
    /* txColVerdict          */ {u8"Výsledek", u8"Verdict", u8"Ergebnis"},
    /* txColRoll             */ {u8"Válec", u8"Roll", u8"Walze"},
    /* txOutOfToleranceOnly  */
    {u8"Jen mimo toleranci", u8"Out of tolerance only", u8"Nur außer Toleranz"},
    /* txScrapDiameter       */
    {u8"Průměr vyřazení", u8"Scrap diameter", u8"Ausmusterungsdurchmesser"},
    /* txExportCsv           */ {u8"Export CSV", u8"Export CSV", u8"CSV exportieren"},
    /* txHistoryLocalOnly    */
    {u8"Historie tohoto počítače", u8"This PC's history", u8"Verlauf dieses Rechners"},
    /* txSettings            */ {u8"Nastavení", u8"Settings", u8"Einstellungen"},
    /* txOperatorName        */ {u8"Obsluha", u8"Operator", u8"Bediener"},
    /* txGrinderName         */ {u8"Bruska", u8"Grinder", u8"Schleifmaschine"},
    /* txLastGrinds          */
    {u8"Poslední broušení všech válců", u8"Last grinds of all rolls",
     u8"Letzte Schliffe aller Walzen"},
    /* txRollGrinds          */
    {u8"Broušení válce", u8"Grinds of the roll", u8"Schliffe der Walze"},
    /* txGrindReadings       */
    {u8"Měření broušení", u8"Readings of the grind", u8"Istwerte des Schliffs"},
    /* txHistoryServer       */
    {u8"Server historie", u8"History server", u8"Verlaufsserver"},
    /* txTestConnection      */
    {u8"Vyzkoušet spojení", u8"Test connection", u8"Verbindung testen"},
    /* txServerAnswers       */
    {u8"Server odpovídá:", u8"The server answers:", u8"Der Server antwortet:"},
    /* txHistoryWaiting      */
    {u8"Historie: na server čeká #", u8"History: # waiting for the server",
     u8"Verlauf: # warten auf den Server"},
    /* txHistoryShopServer   */
    {u8"Historie dílny na serveru", u8"The shop's history on the server",
     u8"Verlauf der Werkstatt auf dem Server"},
    /* txHistoryServerAway   */
    {u8"Historie tohoto počítače: server je nedostupný",
     u8"This PC's history: the server cannot be reached",
     u8"Verlauf dieses Rechners: der Server ist nicht erreichbar"},
    /* txServerUnreachable   */
    {u8"server je nedostupný", u8"the server cannot be reached",
     u8"der Server ist nicht erreichbar"},
    /* txServerLoginRefused  */
    {u8"server odmítl přihlášení", u8"the server refused the login",
     u8"der Server hat die Anmeldung abgelehnt"},
    /* txServerNotAllowed    */
    {u8"tento účet to nesmí", u8"this account may not do that", u8"dieses Konto darf das nicht"},
    /* txServerSchemaMissing */
    {u8"databáze na serveru není připravena", u8"the server's database is not set up",
     u8"die Datenbank auf dem Server ist nicht eingerichtet"},
    /* txServerBadSetting    */
    {u8"neplatné připojení k serveru", u8"an invalid server connection",
     u8"ungültige Serververbindung"},
    /* txServerUntrusted     */
    {u8"žádné ověřené šifrované spojení se serverem", u8"no verified, encrypted line to the server",
     u8"keine geprüfte verschlüsselte Verbindung zum Server"},
    /* txServerSchema        */ {u8"schéma", u8"schema", u8"Schema"},
    /* txServerEncrypted     */
    {u8"spojení je šifrované", u8"the line is encrypted", u8"die Verbindung ist verschlüsselt"},
    /* txServerUnencrypted   */
    {u8"spojení NENÍ šifrované: heslo jde sítí čitelně",
     u8"the line is NOT encrypted: the password goes in clear text",
     u8"die Verbindung ist NICHT verschlüsselt: Passwort im Klartext"},
    /* txServerLocalSocket   */
    {u8"místní soket, nic nejde sítí", u8"a local socket: nothing crosses the network",
     u8"lokaler Socket: nichts geht durchs Netz"},
    /* txServerSays          */ {u8"server hlásí:", u8"the server says:", u8"der Server meldet:"},
    /* txShape               */ {u8"Tvar", u8"Shape", u8"Form"},
    /* txShapeCircle         */ {u8"kruh", u8"circle", u8"Kreis"},
    /* txShapeCosine         */ {u8"kosinus", u8"cosine", u8"Kosinus"},
    /* txShapePolynomial     */ {u8"polynom (CVC)", u8"polynomial (CVC)", u8"Polynom (CVC)"},
    /* txShapeTable          */ {u8"tabulka bodů", u8"point table", u8"Punkttabelle"},
    /* txShapeAngle          */ {u8"Úhel tvaru [°]", u8"Shape angle [°]", u8"Formwinkel [°]"},
    /* txShapeCoefficient    */ {u8"Koeficient", u8"Coefficient", u8"Koeffizient"},
    /* txShapeEditTable      */ {u8"Tabulka bodů...", u8"Point table...", u8"Punkttabelle..."},
    /* txShapeImportCsv      */ {u8"Import CSV...", u8"Import CSV...", u8"CSV importieren..."},
    /* txCircleOnly          */ {u8"jen pro kruh", u8"circle only", u8"nur für Kreis"},
    /* txPointCount          */ {u8"Počet bodů", u8"Number of points", u8"Punktanzahl"},
    /* txTableNotIncreasing  */
    {u8"x musí stoupat", u8"x must increase", u8"x muss steigen"},
    /* txTableNotCovering    */
    {u8"Tabulka musí pokrýt délku ±", u8"The table must cover the length ±",
     u8"Die Tabelle muss die Länge abdecken ±"},
    /* txProfileNotFinite    */
    {u8"Profil není konečný", u8"The profile is not finite", u8"Das Profil ist nicht endlich"},
    /* txProfileDepth        */ {u8"Hloubka profilu", u8"Profile depth", u8"Profiltiefe"},
    /* txTableLine           */ {u8"řádek", u8"line", u8"Zeile"},
    /* txTableNoPairs        */
    {u8"žádná dvojice čísel", u8"no pair of numbers", u8"kein Zahlenpaar"},
    /* txTableNotTwoFields   */
    {u8"nejsou to dvě pole", u8"not two fields", u8"nicht zwei Felder"},
    /* txTableFileUnreadable */
    {u8"Soubor nelze číst", u8"The file cannot be read", u8"Die Datei ist nicht lesbar"},
    // The protocol's lines of the other shapes: 24 characters, like the header's labels.
    /* txRepAngle            */
    {u8"   Úhel tvaru T         ", u8"Shape angle T           ", u8"Formwinkel T            "},
    /* txRepCoefficient      */
    {u8"   Koeficient           ", u8"Coefficient             ", u8"Koeffizient             "},
    /* txRepTable            */
    {u8"   Tabulka bodů         ", u8"Point table             ", u8"Punkttabelle            "},
    /* txRepShare            */
    {u8"   Dosažený podíl       ", u8"Achieved share          ", u8"Erreichter Anteil       "},
    /* txShareOfTarget       */ {u8"podíl profilu", u8"share of the profile", u8"Anteil am Profil"},
    /* txColTargetSides      */ {u8"Zadaná L / P", u8"Target L / R", u8"Sollwert L / R"},
    /* txColTargetLeft       */ {u8"Zadaná L", u8"Target L", u8"Sollwert L"},
    /* txColTargetRight      */ {u8"Zadaná P", u8"Target R", u8"Sollwert R"},
    /* txAtLeast             */ {u8"nejméně", u8"at least", u8"mindestens"},
    /* txAtMost              */ {u8"nejvýše", u8"at most", u8"höchstens"},
    // 24 characters, as the summary's labels, the Czech ones after three blanks as theirs.
    /* txRepRollId           */
    {u8"   Číslo válce          ", u8"Roll ID                 ", u8"Walzennummer            "},
    /* txRepDiameterBefore   */
    {u8"   Průměr před          ", u8"Diameter before         ", u8"Durchmesser vorher      "},
    /* txRepDiameterAfter    */
    {u8"   Průměr po            ", u8"Diameter after          ", u8"Durchmesser nachher     "},
    /* txRepStockRemoved     */
    {u8"   Úběr                 ", u8"Stock removed           ", u8"Abtrag                  "},
    /* txRepGrinder          */
    {u8"   Bruska               ", u8"Grinder                 ", u8"Schleifmaschine         "},
    /* txRepOperator         */
    {u8"   Obsluha              ", u8"Operator                ", u8"Bediener                "},
    /* txGauge               */ {u8"Měřidlo", u8"Gauge", u8"Messgerät"},
    /* txGaugePort           */ {u8"Port", u8"Port", u8"Anschluss"},
    /* txGaugeProfile        */ {u8"Profil", u8"Profile", u8"Profil"},
    /* txGaugeTest           */ {u8"Test", u8"Test", u8"Test"},
    /* txGaugeRead           */ {u8"Číst", u8"Read", u8"Lesen"},
    /* txGaugeNoPort         */ {u8"(žádné)", u8"(none)", u8"(keines)"},
    /* txGaugeConnected      */ {u8"připojeno", u8"connected", u8"verbunden"},
    /* txGaugeReading        */ {u8"čte", u8"reading", u8"liest"},
    /* txGaugeWaiting        */
    {u8"čeká na hodnotu", u8"waiting for the reading", u8"wartet auf den Messwert"},
    /* txGaugeNoAnswer       */
    {u8"neodpovědělo", u8"no answer", u8"keine Antwort"},
    /* txGaugeGone           */
    {u8"odpojeno, čeká na opětovné připojení", u8"gone: unplugged, waiting for it to return",
     u8"getrennt, wartet auf erneuten Anschluss"},
    /* txGaugeBusy           */
    {u8"port je obsazen jiným programem", u8"the port is busy: another program holds it",
     u8"Anschluss belegt: ein anderes Programm hält ihn"},
    /* txGaugeNotFound       */
    {u8"port neexistuje", u8"no such port", u8"Anschluss nicht vorhanden"},
    /* txGaugeNoProfile      */
    {u8"profil chybí nebo je vadný", u8"the profile is missing or faulty",
     u8"Profil fehlt oder ist fehlerhaft"},
    /* txGaugeFailed         */ {u8"chyba portu", u8"port error", u8"Anschlussfehler"},
    /* txGaugeRefused        */
    {u8"Hodnota z měřidla odmítnuta", u8"Gauge reading refused", u8"Messwert abgelehnt"},
    /* txGaugeNoMatch        */
    {u8"řádek neodpovídá profilu", u8"the line does not match the profile",
     u8"Zeile passt nicht zum Profil"},
    /* txGaugeNotMm          */
    {u8"jednotka není mm", u8"the unit is not mm", u8"Einheit ist nicht mm"},
    /* txGaugeErrorCode      */
    {u8"chyba nebo překročení rozsahu měřidla", u8"the gauge's error or over-range code",
     u8"Fehler- oder Überlaufcode des Messgeräts"},
    /* txGaugeCut            */
    {u8"řádek přerušen pauzou", u8"the line was cut short by a pause",
     u8"Zeile durch eine Pause abgebrochen"},
    /* txGaugeNoise          */
    {u8"rušení na lince", u8"noise on the line", u8"Störung auf der Leitung"},
    /* txGaugeNoCell         */
    {u8"není zvolena buňka", u8"no cell is chosen for it", u8"keine Zelle gewählt"},
    /* txGaugeLate           */
    {u8"přišla po vypršení čekání, čtěte znovu", u8"it came after the wait was over: read again",
     u8"kam nach Ablauf der Wartezeit: erneut lesen"},
    /* txProfileLine         */ {u8"řádek", u8"line", u8"Zeile"},
    /* txProfileNotKeyValue  */
    {u8"očekáváno klíč = hodnota", u8"expected key = value", u8"erwartet Schlüssel = Wert"},
    /* txProfileUnknownKey   */
    {u8"neznámý klíč", u8"unknown key", u8"unbekannter Schlüssel"},
    /* txProfileBadValue     */
    {u8"neplatná hodnota", u8"invalid value", u8"ungültiger Wert"},
    /* txProfileBadPattern   */
    {u8"neplatný vzor", u8"invalid pattern", u8"ungültiges Muster"},
    /* txProfileMissingPattern */
    {u8"chybí vzor (pattern)", u8"no pattern", u8"kein Muster (pattern)"},
    /* txProfileBadGroup     */
    {u8"vzor takovou skupinu nemá", u8"the pattern has no such group",
     u8"das Muster hat keine solche Gruppe"},
    /* txProfileTooLarge     */
    {u8"soubor nelze číst jako profil", u8"the file cannot be read as a profile",
     u8"die Datei ist kein lesbares Profil"},
    /* txProfileNotFound     */
    {u8"soubor nenalezen", u8"no such file", u8"Datei nicht gefunden"},
    /* txProfileFolders      */ {u8"hledáno v", u8"looked for in", u8"gesucht in"},
    /* txQDasNotWritten      */
    {u8"soubor Q-DAS nezapsán", u8"Q-DAS file not written", u8"Q-DAS-Datei nicht geschrieben"},
    /* txQDasNoFolder        */
    {u8"složka Q-DAS chybí nebo není složkou", u8"the Q-DAS folder is missing or not a folder",
     u8"der Q-DAS-Ordner fehlt oder ist kein Ordner"},
    /* txQDasDiskFull        */
    {u8"disk je plný", u8"the disk is full", u8"der Datenträger ist voll"},
    /* txQDasRefused         */
    {u8"složka soubor odmítá", u8"the folder refuses the file",
     u8"der Ordner verweigert die Datei"},
    /* txQDasFailed          */
    {u8"zápis selhal", u8"writing failed", u8"das Schreiben schlug fehl"},
    /* txQDasNameTaken       */
    {u8"soubor toho jména tam už je a nezapsal ho Brimtal",
     u8"a file of that name is there that Brimtal did not write",
     u8"dort liegt eine Datei dieses Namens, die nicht von Brimtal ist"},
    /* txQDasOneWaiting      */
    {u8"Q-DAS: čeká 1 soubor", u8"Q-DAS: 1 file waiting", u8"Q-DAS: 1 Datei wartet"},
    /* txQDasWaiting         */
    {u8"Q-DAS: čekající soubory: #", u8"Q-DAS: # files waiting", u8"Q-DAS: # Dateien warten"},
    /* txOperatorNumber      */ {u8"Číslo obsluhy", u8"Operator number", u8"Bedienernummer"},
    /* txGrinderNumber       */ {u8"Číslo brusky", u8"Grinder number", u8"Maschinennummer"},
    /* txQDasFolder          */ {u8"Složka Q-DAS", u8"Q-DAS folder", u8"Q-DAS-Ordner"},
    /* txQDasEncoding        */ {u8"Kódování Q-DAS", u8"Q-DAS encoding", u8"Q-DAS-Kodierung"},
    /* txQDasPart            */
    {u8"Číslo dílu Q-DAS", u8"Q-DAS part number", u8"Q-DAS-Teilenummer"},
    /* txShopNumberRange     */
    {u8"#: 1 až 9999999999", u8"#: 1 to 9999999999", u8"#: 1 bis 9999999999"},
    /* txCapability          */ {u8"Způsobilost", u8"Capability", u8"Prozessfähigkeit"},
    /* txGrindsPage          */ {u8"Broušení", u8"Grinds", u8"Schliffe"},
    /* txAllGrinders         */ {u8"Všechny brusky", u8"All grinders", u8"Alle Maschinen"},
    /* txAllShapes           */ {u8"Všechny tvary", u8"All shapes", u8"Alle Formen"},
    /* txPeriodFrom          */ {u8"Od", u8"From", u8"Von"},
    /* txPeriodTo            */ {u8"Do", u8"To", u8"Bis"},
    /* txPeriod              */ {u8"Období", u8"Period", u8"Zeitraum"},
    /* txCrownError          */
    {u8"Chyba bombiru (dosažený - h)", u8"Crown error (achieved - h)",
     u8"Bombierungsfehler (erreicht - h)"},
    /* txShareOfTolerance    */
    {u8"podíl tolerance", u8"share of the tolerance", u8"Anteil der Toleranz"},
    /* txIndividuals         */ {u8"jednotlivé hodnoty", u8"individuals", u8"Einzelwerte"},
    /* txMovingRange         */ {u8"klouzavé rozpětí", u8"moving range", u8"gleitende Spannweite"},
    /* txCentreLine          */ {u8"CL", u8"CL", u8"M"},
    /* txUpperLimit          */ {u8"HRL", u8"UCL", u8"OEG"},
    /* txLowerLimit          */ {u8"DRL", u8"LCL", u8"UEG"},
    /* txTooFewGrinds        */
    {u8"příliš málo broušení pro způsobilost:", u8"too few grinds for capability:",
     u8"zu wenige Schliffe für die Fähigkeit:"},
    /* txOf                  */ {u8"z", u8"of", u8"von"},
    /* txLeftOut             */ {u8"Vynecháno", u8"Left out", u8"Ausgelassen"},
    /* txWithoutTolerance    */ {u8"bez tolerance", u8"without a tolerance", u8"ohne Toleranz"},
    /* txWithoutFit          */ {u8"bez proložení", u8"without a fit", u8"ohne Ausgleich"},
    /* txNoGrindsInPeriod    */
    {u8"V tomto období nejsou žádná broušení.", u8"No grinds in this period.",
     u8"Keine Schliffe in diesem Zeitraum."},
    /* txMean                */ {u8"průměr", u8"mean", u8"Mittelwert"},
    /* txInMm                */ {u8"V mm, tolerance", u8"In mm, tolerance", u8"In mm, Toleranz"},
    /* txMoreLeftOut         */ {u8"a další:", u8"and more:", u8"und weitere:"},
    /* txLowerTolerance           */ {u8"DTM", u8"LSL", u8"UGW"},
    /* txUpperTolerance           */ {u8"HTM", u8"USL", u8"OGW"},
    /* txRuleSet             */ {u8"Pravidla", u8"Rules", u8"Regeln"},
    /* txRulesWesternElectric*/
    {u8"pravidla Western Electric 1–4", u8"Western Electric rules 1–4",
     u8"Western-Electric-Regeln 1–4"},
    /* txRulesNelson         */
    {u8"pravidla Nelsona 1–8", u8"Nelson rules 1–8", u8"Nelson-Regeln 1–8"},
    /* txRule                */ {u8"pravidlo", u8"rule", u8"Regel"},
    /* txCapable             */ {u8"způsobilý", u8"capable", u8"fähig"},
    /* txMarginal            */ {u8"na hranici", u8"marginal", u8"bedingt fähig"},
    /* txNotCapable          */ {u8"nezpůsobilý", u8"not capable", u8"nicht fähig"},
    /* txNotInControl        */
    {u8"proces není stabilní: indexy nic nepředpovídají",
     u8"not in control: the indices do not predict",
     u8"nicht beherrscht: die Kennwerte sagen nichts voraus"},
    /* txOutsideTolerance    */
    {u8"mimo toleranci", u8"outside the tolerance", u8"außerhalb der Toleranz"},
    /* txObserved            */ {u8"zjištěno", u8"observed", u8"beobachtet"},
    /* txExpected            */ {u8"očekáváno", u8"expected", u8"erwartet"},
    /* txNotNormal           */
    {u8"rozdělení není normální (Anderson-Darling p = #)", u8"not normal (Anderson-Darling p = #)",
     u8"nicht normalverteilt (Anderson-Darling p = #)"},
    /* txPercentileMethod    */
    {u8"indexy metodou percentilů: body 0,135 %, 50 % a 99,865 %, lineární interpolace "
     u8"mezi pořadovými statistikami",
     u8"indices by the percentile method: the 0.135 %, 50 % and 99.865 % points, linear "
     u8"interpolation between order statistics",
     u8"Kennwerte nach dem Quantilverfahren: 0,135-%-, 50-%- und 99,865-%-Punkt, lineare "
     u8"Interpolation zwischen den Ordnungsstatistiken"},
    /* txNoSpread            */
    {u8"bez rozptylu: všechny hodnoty stejné", u8"no spread: every value the same",
     u8"keine Streuung: alle Werte gleich"},
    /* txBeyondReason        */
    {u8"s nesmyslnou hodnotou", u8"with a figure beyond reason", u8"mit einem unsinnigen Wert"},
    /* txHistogram           */ {u8"Histogram", u8"Histogram", u8"Histogramm"},
    /* txFlaggedPoints       */ {u8"Označené body", u8"Flagged points", u8"Markierte Punkte"},
    /* txPreparedBy          */ {u8"Vypracoval", u8"Prepared by", u8"Erstellt von"},
    /* txApprovedBy          */ {u8"Schválil", u8"Approved by", u8"Genehmigt von"},
    /* txCharacteristic      */ {u8"Znak", u8"Characteristic", u8"Merkmal"},
    /* txLargestDeviationShare */
    {u8"Největší |odchylka|", u8"Largest |deviation|", u8"Größte |Abweichung|"},
    /* txRollLife            */ {u8"Životnost válce", u8"Roll life", u8"Lebensdauer der Walze"},
    /* txStockPerGrind       */
    {u8"úběr na broušení (posledních 5)", u8"stock per grind (last 5)",
     u8"Abtrag je Schliff (letzte 5)"},
    /* txGrindsLeft          */ {u8"zbývá broušení", u8"grinds left", u8"verbleibende Schliffe"},
    /* txScrapForecast       */
    {u8"vyřazení očekáváno", u8"scrap expected", u8"Ausmusterung erwartet"},
    /* txWearPerCampaign     */
    {u8"opotřebení mezi broušeními (posledních 5)", u8"wear per campaign (last 5)",
     u8"Verschleiß je Walzenreise (letzte 5)"},
    /* txBelowScrapSince     */
    {u8"pod průměrem vyřazení od", u8"below scrap since",
     u8"unter dem Ausmusterungsdurchmesser seit"},
    /* txGrindNumber         */ {u8"broušení", u8"grind", u8"Schliff"},
    /* txBelowScrapWarning   */
    {u8"Průměr po je pod průměrem vyřazení válce (# mm)",
     u8"The diameter after is below the roll's scrap diameter (# mm)",
     u8"Der Durchmesser nachher liegt unter dem Ausmusterungsdurchmesser (# mm)"},
    /* txRollsPage           */ {u8"Válce", u8"Rolls", u8"Walzen"},
    /* txColDiameter         */ {u8"Průměr [mm]", u8"Diameter [mm]", u8"Durchmesser [mm]"},
    /* txColGrindsLeft       */ {u8"Zbývá broušení", u8"Grinds left", u8"Verbleibende Schliffe"},
    /* txColScrapExpected    */
    {u8"Vyřazení očekáváno", u8"Scrap expected", u8"Ausmusterung erwartet"},
    /* txRollsWord           */ {u8"válců", u8"rolls", u8"Walzen"},
    /* txDueWithin           */
    {u8"k vyřazení do # měsíců", u8"due within # months", u8"fällig binnen # Monaten"},
    /* txDueWithinLabel      */
    {u8"Vyřazení do (měsíců)", u8"Due within (months)", u8"Fällig binnen (Monate)"},
    /* txGrindsPerMonth      */
    {u8"broušení za měsíc (180 dní)", u8"grinds a month (180 days)",
     u8"Schliffe im Monat (180 Tage)"},
    /* txNeedScrapDiameter   */
    {u8"není zadán průměr vyřazení", u8"no scrap diameter is set",
     u8"kein Ausmusterungsdurchmesser gesetzt"},
    /* txNeedTwoDiameters    */
    {u8"chybí dvě broušení s průměrem po", u8"fewer than two grinds with a diameter after",
     u8"weniger als zwei Schliffe mit einem Durchmesser nachher"},
    /* txNeedStockRemoved    */
    {u8"broušení neodebrala žádný materiál", u8"the grinds removed no stock",
     u8"die Schliffe trugen nichts ab"},
    /* txNeedRecentGrinds    */
    {u8"žádné broušení za 180 dní: bez data", u8"no grind in the last 180 days: no date",
     u8"kein Schliff in 180 Tagen: kein Datum"},
    /* txForecast            */ {u8"předpoklad", u8"forecast", u8"Prognose"},
    /* txExportQDas          */
    {u8"Export Q-DAS...", u8"Export Q-DAS...", u8"Q-DAS exportieren..."},
    /* txLibraryNotLoaded    */
    {u8"jeho knihovnu nelze načíst", u8"its library could not be loaded",
     u8"seine Bibliothek lässt sich nicht laden"},
    /* txPrintUnavailable    */
    {u8"Tisk není k dispozici", u8"Printing is not available", u8"Drucken ist nicht verfügbar"},
    /* txIsAFolder           */ {u8"je složka", u8"is a folder", u8"ist ein Ordner"},
    /* txNotAPlainFile       */
    {u8"není obyčejný soubor (FIFO, zařízení)", u8"is not a plain file (a FIFO, a device)",
     u8"ist keine normale Datei (FIFO, Gerät)"},
    /* txCannotBeRead        */ {u8"nelze číst", u8"cannot be read", u8"ist nicht lesbar"},
    /* txReadAccessDenied    */ {u8"přístup odepřen", u8"access denied", u8"Zugriff verweigert"},
    /* txReadNoSuchFile      */
    {u8"soubor neexistuje", u8"no such file", u8"Datei nicht vorhanden"},
    /* txReadPathNotAFolder  */
    {u8"část cesty je soubor", u8"part of the path is a file", u8"Pfad führt durch eine Datei"},
    /* txReadNameTooLong     */
    {u8"název je příliš dlouhý", u8"the name is too long", u8"der Name ist zu lang"},
    /* txReadTooManyLinks    */
    {u8"příliš mnoho odkazů", u8"too many links", u8"zu viele Verknüpfungen"},
    /* txReadFailed          */ {u8"chyba čtení", u8"read error", u8"Lesefehler"},
    /* txSystemError         */ {u8"systémová chyba #", u8"system error #", u8"Systemfehler #"},
    /* txLargerThan          */ {u8"je větší než #", u8"is larger than #", u8"ist größer als #"},
    /* txChangesNotSaved     */
    {u8"změny se neukládají", u8"changes are not saved", u8"nicht gespeichert"},
    /* txCancel              */ {u8"Zrušit", u8"Cancel", u8"Abbrechen"},
    /* txQDasFolderMissing   */
    {u8"Složka Q-DAS neexistuje a Brimtal ji nezakládá. Dalším OK ji přesto ponecháte.",
     u8"The Q-DAS folder does not exist, and Brimtal does not make it. OK again keeps it.",
     u8"Der Q-DAS-Ordner existiert nicht; Brimtal legt ihn nicht an. Erneut OK behält ihn."},
    /* txQDasFolderNotAFolder */
    {u8"Složka Q-DAS je soubor, ne složka. Dalším OK ji přesto ponecháte.",
     u8"The Q-DAS folder is a file, not a folder. OK again keeps it.",
     u8"Der Q-DAS-Ordner ist eine Datei, kein Ordner. Erneut OK behält ihn."},
    /* txQDasFolderUnreachable */
    {u8"Složka Q-DAS není dostupná (dalším OK ji přesto ponecháte):",
     u8"The Q-DAS folder cannot be reached (OK again keeps it):",
     u8"Der Q-DAS-Ordner ist nicht erreichbar (erneut OK behält ihn):"},
    /* txNoGrindsFor         */
    {u8"V tomto období nejsou žádná broušení pro", u8"No grinds in this period for",
     u8"Keine Schliffe in diesem Zeitraum für"},
    /* txColDistanceShort    */ {u8"Vzd. [mm]", u8"Dist. [mm]", u8"Abst. [mm]"},
    /* txColTargetShort      */ {u8"Zadaná", u8"Target", u8"Soll"},
    /* txColTargetSidesShort */ {u8"Zad. L/P", u8"Target L/R", u8"Soll L/R"},
    /* txColLeftShort        */ {u8"Měř. L", u8"Left (-x)", u8"Ist links"},
    /* txColRightShort       */ {u8"Měř. P", u8"Right (+x)", u8"Ist rechts"},
    /* txColDevLeftShort     */ {u8"Odch. L", u8"Dev. L", u8"Abw. L"},
    /* txColDevRightShort    */ {u8"Odch. P", u8"Dev. R", u8"Abw. R"},
    /* txRepNextCrown        */
    {u8"   Přidat převýšení     ", u8"Crown to add            ", u8"Überhöhung zugeben      "},
    /* txRepNextShare        */
    {u8"   Přidat podíl         ", u8"Share to add            ", u8"Anteil zugeben          "},
    /* txRepNextTaper        */
    {u8"   Ubrat kuželovitost   ", u8"Taper to take out       ", u8"Konizität abnehmen      "},
    /* txNextPass            */ {u8"Další broušení", u8"Next pass", u8"Nächster Schliff"},
    /* txNextNothing         */ {u8"beze změny", u8"nothing to change", u8"keine Änderung"},
    /* txNextCrownMore       */
    {u8"brousit o # mm větší převýšení", u8"grind # mm more crown",
     u8"# mm mehr Überhöhung schleifen"},
    /* txNextCrownLess       */
    {u8"brousit o # mm menší převýšení", u8"grind # mm less crown",
     u8"# mm weniger Überhöhung schleifen"},
    /* txNextShareMore       */
    {u8"brousit profil o # % hlouběji", u8"grind the profile # % deeper",
     u8"Profil # % tiefer schleifen"},
    /* txNextShareLess       */
    {u8"brousit profil o # % mělčeji", u8"grind the profile # % shallower",
     u8"Profil # % flacher schleifen"},
    /* txNextTaperLeft       */
    {u8"levý konec brousit o # mm hlouběji na délce L = # m",
     u8"grind the left end # mm deeper over L = # m",
     u8"linkes Ende # mm tiefer schleifen, über L = # m"},
    /* txNextTaperRight      */
    {u8"pravý konec brousit o # mm hlouběji na délce L = # m",
     u8"grind the right end # mm deeper over L = # m",
     u8"rechtes Ende # mm tiefer schleifen, über L = # m"},
    /* txCorrection          */ {u8"Korekce...", u8"Correction...", u8"Korrektur..."},
    /* txCorrectionSaveTitle */
    {u8"Uložit korekci pro brusku", u8"Save the correction for the grinder",
     u8"Korrektur für die Schleifmaschine speichern"},
    /* txCorrectionWritten   */
    {u8"Korekce zapsána", u8"Correction written", u8"Korrektur geschrieben"},
    /* txCorrectionNotWritten */
    {u8"Korekce nezapsána", u8"Correction not written", u8"Korrektur nicht geschrieben"},
    /* txCorrectionTooFew    */
    {u8"málo hodnot: korekce potřebuje aspoň tři místa",
     u8"too few readings: a correction needs three places",
     u8"zu wenige Messwerte: eine Korrektur braucht drei Stellen"},
    /* txCorrectionEndsMissing */
    {u8"chybí hodnoty u konců válce", u8"no readings near the roll's ends",
     u8"keine Messwerte nahe den Ballenenden"},
    /* txCorrectionReadingsOff */
    {u8"hodnota daleko od zadané: zkontrolujte měření",
     u8"a reading far from its target: check the readings",
     u8"ein Messwert weit vom Sollwert: Messung prüfen"},
    /* txCorrectionFormatMissing */
    {u8"formát korekce nenalezen", u8"correction format not found",
     u8"Korrekturformat nicht gefunden"},
    /* txCorrectionFormatRefused */
    {u8"formát korekce odmítnut", u8"correction format refused", u8"Korrekturformat abgelehnt"},
    /* txCorrectionFolder    */ {u8"Složka korekcí", u8"Correction folder", u8"Korrekturordner"},
    /* txCorrectionFormat    */ {u8"Formát korekce", u8"Correction format", u8"Korrekturformat"},
    /* txCorrectionGain      */
    {u8"Zesílení korekce (0 až 2)", u8"Correction gain (0 to 2)", u8"Korrekturfaktor (0 bis 2)"},
    /* txCorrectionClamp     */
    {u8"Největší korekce [mm]", u8"Largest correction [mm]", u8"Größte Korrektur [mm]"},
    /* txCorrectionSettingRefused */
    {u8"Zesílení: nad 0 až 2; největší korekce: nad 0 až 1 mm",
     u8"Gain: above 0 to 2; largest correction: above 0 to 1 mm",
     u8"Faktor: über 0 bis 2; größte Korrektur: über 0 bis 1 mm"},
    /* txShowCorrection      */ {u8"Korekce v grafu", u8"Plot correction", u8"Korrektur zeigen"},
    /* txLegendCorrection    */
    {u8"zadaná + korekce", u8"target + correction", u8"Soll + Korrektur"},
    /* txCorrectionFolderMissing */
    {u8"Složka korekcí neexistuje a Brimtal ji nezakládá. Dalším OK ji přesto ponecháte.",
     u8"The correction folder does not exist, and Brimtal does not make it. OK again keeps it.",
     u8"Der Korrekturordner existiert nicht; Brimtal legt ihn nicht an. Erneut OK behält ihn."},
    /* txCorrectionFolderNotAFolder */
    {u8"Složka korekcí je soubor, ne složka. Dalším OK ji přesto ponecháte.",
     u8"The correction folder is a file, not a folder. OK again keeps it.",
     u8"Der Korrekturordner ist eine Datei, kein Ordner. Erneut OK behält ihn."},
    /* txCorrectionFolderUnreachable */
    {u8"Složka korekcí není dostupná (dalším OK ji přesto ponecháte):",
     u8"The correction folder cannot be reached (OK again keeps it):",
     u8"Der Korrekturordner ist nicht erreichbar (erneut OK behält ihn):"},
    /* txCorrectionFormatBroken */ {u8"(chybný)", u8"(broken)", u8"(fehlerhaft)"},
    /* txCorrectionsLeft     */
    {u8"Korekce na # ponechaly # zbytkové odchylky; broušení: #",
     u8"Corrections on # left # of the residual; # grinds",
     u8"Korrekturen an # ließen # der Restabweichung; # Schliffe"},
    /* txCorrectionsHalving  */
    {u8"; polovinu by dalo zesílení #", u8"; a gain of # would have halved it",
     u8"; halbiert hätte sie ein Faktor von #"},
    /* txCorrectionsDidNotHelp */
    {u8"; nepomohly", u8"; they did not help", u8"; sie halfen nicht"},
    /* txCorrectionExtraStock */
    {u8"přídavek # mm na průměru", u8"extra stock # mm on the diameter",
     u8"Mehraufmaß # mm am Durchmesser"},
    /* txUnits               */ {u8"Jednotky", u8"Units", u8"Einheiten"},
    /* txUnitsMillimetres    */ {u8"milimetry (mm)", u8"millimetres (mm)", u8"Millimeter (mm)"},
    /* txUnitsInches         */ {u8"palce (inch)", u8"inches (inch)", u8"Zoll (inch)"},
    /* txCorrectionSettingRefusedInUnits */
    {u8"Zesílení: nad 0 až 2; největší korekce: nad 0 až #",
     u8"Gain: above 0 to 2; largest correction: above 0 to #",
     u8"Faktor: über 0 bis 2; größte Korrektur: über 0 bis #"},
};

// Columns: metric, imperial.
constexpr Cp1250Literal kUnits[kUnitCount][kUnitSystemCount] = {
    /* unBase  */ {u8"m", u8"inch"},
    /* unSmall */ {u8"mm", u8"inch"},
    /* unLarge */ {u8"km", u8"mil"},
};

}  // namespace

std::string_view TextTable(TextId row, Language language) {
  if (row < 0 || row >= kTextCount || language >= kLanguageCount) {
    throw std::out_of_range("no such text");
  }
  return kTexts[row][language].view();
}

std::string_view UnitTable(UnitId row, std::int32_t unitSystem) {
  if (row < 0 || row >= kUnitCount || unitSystem < 0 || unitSystem >= kUnitSystemCount) {
    throw std::out_of_range("no such unit");
  }
  return kUnits[row][unitSystem].view();
}

}  // namespace brimtal
