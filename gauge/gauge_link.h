#pragma once
// A gauge's connection as the window uses it: open a port with a profile, ask for a
// reading, and hear of lines and of the connection's state. Made on a serial port by
// gauge_serial/; nothing here knows how.

#include <functional>
#include <string>

#include "gauge_profile.h"
#include "gauge_state.h"
#include "line_decoder.h"

namespace brimtal {

class GaugeLink {
 public:
  virtual ~GaugeLink() = default;

  // Opens the port (a system name or a path) with the profile's settings; a port that is
  // not there, or goes away, is watched for and opened again when it comes back.
  virtual void Connect(const std::string& port, const GaugeProfile& profile) = 0;
  virtual void Disconnect() = 0;

  // Sends the profile's request; false when it has none or the port is not open.
  virtual bool Request() = 0;

  virtual GaugeState state() const = 0;
  virtual const std::string& port() const = 0;
  // The system's own words for the last failure, for the log and the curious.
  virtual std::string failureDetail() const = 0;

  std::function<void(const GaugeLine& line)> onLine;
  std::function<void(GaugeState state)> onState;
};

}  // namespace brimtal
