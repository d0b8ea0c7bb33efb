#pragma once
// What the gauge's connection is doing, as the measuring panel shows it.

namespace brimtal {

enum class GaugeState {
  kNone,       // no port chosen
  kConnected,  // open and quiet
  kReading,    // a line is arriving
  kWaiting,    // a reading was asked for and has not come
  kNoAnswer,   // a reading was asked for and did not come
  kGone,       // the port went away (a USB adapter unplugged); it is watched for
  kBusy,       // another program holds the port
  kNotFound,   // no such port; it is watched for
  kNoProfile,  // the chosen profile is missing or refused
  kFailed,     // any other failure of the port
};

}  // namespace brimtal
