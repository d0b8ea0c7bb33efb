#pragma once
// Every text the program speaks to its user, in Czech, English and German.

#include <cstdint>
#include <string_view>

namespace brimtal {

enum Language : std::uint32_t { kCzech = 0, kEnglish = 1, kGerman = 2 };
inline constexpr std::uint32_t kLanguageCount = 3;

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
  kTextCount
};

// Rows of UnitTable; columns are unit systems (0 metric, 1 imperial).
enum UnitId : int { unBase, unSmall, unLarge, kUnitCount };
inline constexpr std::int32_t kUnitSystemCount = 2;

// The Windows-1250 bytes of a text in a language (0..2). The view is NUL-terminated.
// A row or column outside the table throws std::out_of_range.
std::string_view TextTable(TextId row, std::uint32_t language);

// The Windows-1250 bytes of a unit name in a unit system (0..1). NUL-terminated.
std::string_view UnitTable(UnitId row, std::int32_t unitSystem);

}  // namespace brimtal
