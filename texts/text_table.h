#pragma once
// Every text the program speaks to its user, in Czech, English and German.

#include <array>
#include <cstdint>
#include <string_view>

namespace brimtal {

enum Language : std::uint32_t { kCzech = 0, kEnglish = 1, kGerman = 2 };
inline constexpr std::uint32_t kLanguageCount = 3;
// Every language, in the table's order.
inline constexpr std::array<Language, kLanguageCount> kLanguages{kCzech, kEnglish, kGerman};

// The language a stored number names. A number the program does not know is Czech, as the
// settings' load has always taken it.
constexpr Language LanguageOfIndex(std::uint32_t index) {
  return index < kLanguageCount ? kLanguages[index] : kCzech;
}

// Rows of TextTable, in table order.
enum TextId : int {
  txLabelL,
  txLabelS,
  txLabelV,
  txLabelR,
  txLabelVK,
  txLabelRK,
  txLabelM,
  txMaxValue,
  txMinValue,
  txDataFile,
  txFolder,
  txCalculate,
  txRepL,
  txRepV,
  txRepR,
  txRepRK,
  txRepM,
  txRepColumns,
  txSaveTitle,
  txAllFiles,
  txFiles,
  txDone,
  txCalculating,
  txWriteError,
  txPathUnsupported,
  txPathControl,
  txRepTolerance,
  txRepLargestDeviation,
  txRepCrown,
  txRepTaper,
  txRepFitResidual,
  txRepVerdict,
  txVerdictNone,
  txVerdictIncomplete,
  txVerdictWithin,
  txVerdictOut,
  txLeft,
  txRight,
  txTolerance,
  txColDistance,
  txColTarget,
  txColLeft,
  txColRight,
  txColDevLeft,
  txColDevRight,
  txColMarkLeft,
  txColMarkRight,
  txNotANumber,
  txOpen,
  txNotAProtocol,
  txOpenTitle,
  txProtocols,
  txPlotX,
  txPlotY,
  txPlotExaggeration,
  txLegendTarget,
  txLegendBand,
  txLegendWithin,
  txLegendOut,
  txLegendReading,
  txLegendFit,
  txPdfTitle,
  txPdfDate,
  txPdfInputs,
  txPdfOperator,
  txPdfInspector,
  txPdfPage,
  txPdf,
  txPrint,
  txInputsNotAccepted,  // a document asked for while a field or cell holds a refused text
  // The grind's identity and the history.
  txRollId,
  txDiameterBefore,
  txDiameterAfter,
  txRollIdRefused,
  txDiameterAfterAboveBefore,
  txHistoryNotWritten,
  txHistoryCannotOpen,
  txHistoryDamaged,
  txHistoryNewerSchema,
  txHistoryReadOnly,
  txHistoryBusy,
  txHistoryDiskFull,
  txHistoryOther,
  txHistory,
  txHistoryRoll,
  txColTime,
  txColGrinder,
  txColOperator,
  txColDiameterAfter,
  txColStockRemoved,
  txColH,
  txColCrown,
  txColTaper,
  txColVerdict,
  txColRoll,
  txOutOfToleranceOnly,
  txScrapDiameter,
  txExportCsv,
  txHistoryLocalOnly,
  txSettings,
  txOperatorName,
  txGrinderName,
  txLastGrinds,
  txRollGrinds,
  txGrindReadings,
  // The shop's history server.
  txHistoryServer,
  txTestConnection,
  txServerAnswers,      // followed by what the server says of itself
  txHistoryWaiting,     // '#' stands for the number of grinds
  txHistoryShopServer,  // the history window's scope with the server
  txHistoryServerAway,  // ... when the server cannot be reached: the PC's own
  txServerUnreachable,
  txServerLoginRefused,
  txServerNotAllowed,
  txServerSchemaMissing,
  txServerBadSetting,
  txServerUntrusted,
  txServerSchema,     // "15.5, schema 4"
  txServerEncrypted,  // how the line to the server runs, as Test connection found it
  txServerUnencrypted,
  txServerLocalSocket,
  txServerSays,  // followed by the server's own reason for refusing a grind
  // The crown's shape: the choice, its parameters, their checks and the protocol's lines.
  txShape,
  txShapeCircle,
  txShapeCosine,
  txShapePolynomial,
  txShapeTable,
  txShapeAngle,
  txShapeCoefficient,
  txShapeEditTable,
  txShapeImportCsv,
  txCircleOnly,
  txPointCount,
  txTableNotIncreasing,
  txTableNotCovering,
  txProfileNotFinite,
  txProfileDepth,
  txTableLine,
  txTableNoPairs,
  txTableNotTwoFields,
  txTableFileUnreadable,
  txRepAngle,
  txRepCoefficient,
  txRepTable,
  txRepShare,
  txShareOfTarget,
  txColTargetSides,
  txColTargetLeft,
  txColTargetRight,
  txAtLeast,  // a count's bound that is itself allowed: "Number of points: at least 2"
  txAtMost,
  // The roll a recorded grind was made on, in its protocol after the summary.
  txRepRollId,
  txRepDiameterBefore,
  txRepDiameterAfter,
  txRepStockRemoved,
  txRepGrinder,
  txRepOperator,
  // The gauge on a serial port: its settings, its state and why a line was refused.
  txGauge,
  txGaugePort,
  txGaugeProfile,
  txGaugeTest,
  txGaugeRead,
  txGaugeNoPort,
  txGaugeConnected,
  txGaugeReading,
  txGaugeWaiting,
  txGaugeNoAnswer,
  txGaugeGone,
  txGaugeBusy,
  txGaugeNotFound,
  txGaugeNoProfile,
  txGaugeFailed,
  txGaugeRefused,
  txGaugeNoMatch,
  txGaugeNotMm,
  txGaugeErrorCode,
  txGaugeCut,
  txGaugeNoise,
  txGaugeNoCell,
  txGaugeLate,
  txProfileLine,
  txProfileNotKeyValue,
  txProfileUnknownKey,
  txProfileBadValue,
  txProfileBadPattern,
  txProfileMissingPattern,
  txProfileBadGroup,
  txProfileTooLarge,
  txProfileNotFound,
  txProfileFolders,
  // The Q-DAS file of a recorded grind, and why it could not be written.
  txQDasNotWritten,
  txQDasNoFolder,
  txQDasDiskFull,
  txQDasRefused,
  txQDasFailed,
  txQDasNameTaken,
  txQDasOneWaiting,  // one file still owed
  txQDasWaiting,     // '#' stands for the number of files still owed
  // The settings quality software needs.
  txOperatorNumber,
  txGrinderNumber,
  txQDasFolder,
  txQDasEncoding,
  txQDasPart,
  txShopNumberRange,  // '#' stands for the field's name
  // The quality office: capability, roll life, Q-DAS export.
  txCapability,
  txGrindsPage,
  txAllGrinders,
  txAllShapes,
  txPeriodFrom,
  txPeriodTo,
  txPeriod,
  txCrownError,
  txShareOfTolerance,
  txIndividuals,
  txMovingRange,
  txCentreLine,
  txUpperLimit,
  txLowerLimit,
  txTooFewGrinds,
  txOf,
  txLeftOut,
  txWithoutTolerance,
  txWithoutFit,
  txNoGrindsInPeriod,
  txMean,
  txInMm,
  txMoreLeftOut,
  // Capability as SPC practice reads it.
  txLowerTolerance,
  txUpperTolerance,
  txRuleSet,
  txRulesWesternElectric,
  txRulesNelson,
  txRule,
  txCapable,
  txMarginal,
  txNotCapable,
  txNotInControl,
  txOutsideTolerance,
  txObserved,
  txExpected,
  txNotNormal,  // '#' stands for the p-value
  txPercentileMethod,
  txNoSpread,
  txBeyondReason,
  txHistogram,
  txFlaggedPoints,
  txPreparedBy,
  txApprovedBy,
  txCharacteristic,
  txLargestDeviationShare,
  txRollLife,
  txStockPerGrind,
  txGrindsLeft,
  txScrapForecast,
  txWearPerCampaign,
  txBelowScrapSince,
  txGrindNumber,
  txBelowScrapWarning,  // '#' stands for the scrap diameter
  // The shop's rolls.
  txRollsPage,
  txColDiameter,
  txColGrindsLeft,
  txColScrapExpected,
  txRollsWord,
  txDueWithin,  // '#' stands for the months
  txDueWithinLabel,
  txGrindsPerMonth,
  txNeedScrapDiameter,
  txNeedTwoDiameters,
  txNeedStockRemoved,
  txNeedRecentGrinds,
  txForecast,
  txExportQDas,
  // A library loaded on first use that could not be.
  txLibraryNotLoaded,
  txPrintUnavailable,
  // A file that cannot be read, said as what stands there, and one never written over.
  txIsAFolder,
  txNotAPlainFile,
  txCannotBeRead,  // followed by one of the reasons below
  txReadAccessDenied,
  txReadNoSuchFile,
  txReadPathNotAFolder,
  txReadNameTooLong,
  txReadTooManyLinks,
  txReadFailed,
  txSystemError,      // '#' stands for the system's number
  txLargerThan,       // '#' stands for the size
  txChangesNotSaved,  // after what keeps the preferences file from being written over
  txCancel,
  txQDasFolderMissing,      // at OK in Settings: kept when OK is pressed again
  txQDasFolderNotAFolder,   // ditto
  txQDasFolderUnreachable,  // ditto, followed by the system's reason
  txNoGrindsFor,            // followed by the choices that left nothing
  // The reading table's headings on the screen, short enough for a 1280 px panel; the
  // file's and the PDF's headings stay whole, and these show them whole as tooltips.
  txColDistanceShort,
  txColTargetShort,
  txColTargetSidesShort,
  txColLeftShort,
  txColRightShort,
  txColDevLeftShort,
  txColDevRightShort,
  // The next pass: the protocol's labels (24 characters), then the words beside them;
  // '#' stands for an amount, a second '#' for L.
  txRepNextCrown,
  txRepNextShare,
  txRepNextTaper,
  txNextPass,
  txNextNothing,
  txNextCrownMore,
  txNextCrownLess,
  txNextShareMore,
  txNextShareLess,
  txNextTaperLeft,
  txNextTaperRight,
  // The correction table for the grinder's control.
  txCorrection,
  txCorrectionSaveTitle,
  txCorrectionWritten,
  txCorrectionNotWritten,
  txCorrectionTooFew,
  txCorrectionEndsMissing,
  txCorrectionReadingsOff,
  txCorrectionFormatMissing,
  txCorrectionFormatRefused,  // followed by the file, its line and the reason
  txCorrectionFolder,
  txCorrectionFormat,
  txCorrectionGain,
  txCorrectionClamp,
  txCorrectionSettingRefused,
  txShowCorrection,
  txLegendCorrection,
  txCorrectionFolderMissing,      // at OK in Settings: kept when OK is pressed again
  txCorrectionFolderNotAFolder,   // ditto
  txCorrectionFolderUnreachable,  // ditto, followed by the system's reason
  txCorrectionFormatBroken,       // after a format's name in Settings' list
  // Did the corrections help: '#' the grinder, the share left, the grinds; then a gain.
  txCorrectionsLeft,
  txCorrectionsHalving,
  txCorrectionsDidNotHelp,
  txCorrectionExtraStock,  // '#' the lift on the diameter, mm
  // Settings' choice of the units lengths are shown, typed and printed in.
  txUnits,
  txUnitsMillimetres,
  txUnitsInches,
  // Settings' refusal in inches: '#' the largest correction's bound in inches.
  txCorrectionSettingRefusedInUnits,
  kTextCount
};

// Rows of UnitTable; columns are unit systems (0 metric, 1 imperial).
enum UnitId : int { unBase, unSmall, unLarge, kUnitCount };
inline constexpr std::int32_t kUnitSystemCount = 2;

// The Windows-1250 bytes of a text in a language. The view is NUL-terminated.
// A row outside the table, or a number cast to a language it is not, throws std::out_of_range.
std::string_view TextTable(TextId row, Language language);

// The Windows-1250 bytes of a unit name in a unit system (0..1). NUL-terminated.
std::string_view UnitTable(UnitId row, std::int32_t unitSystem);

}  // namespace brimtal
