// The automation variables: seams through which a test or a script drives the whole
// program without a person. Read once, on first use.
//   GW_SETTINGS="English,1024x600"  answers the settings dialog
//   GW_HEADLESS=1                   message boxes go to standard error, never block
//   GW_TRACE=1                      section switches are printed
//   GW_FIXED_STEP_MS=<ms>           the tick count advances exactly that much a frame
//   GW_SCRIPT=<file>                input played into the window procedure
//   GW_WINDOW_FAILURE=<step>        opening the window fails at that step (fullscreen,
//                                   window, pixelformat, context, makecurrent)
//   GW_MAIL_PROGRAM=<program>       started in place of xdg-email to hand over a mail
//   GW_URL_PROGRAM=<program>        started in place of xdg-open to open a web page
#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/GWScript.h"

namespace GlimmerwickPlatform {

enum class GWWindowFailure;

class GWAutomation {
 public:
  static GWAutomation& Instance();

  // Empty when every variable that is set can be used; otherwise says which is wrong
  // and why. The program refuses to start on such a value.
  const std::string& Error() const { return error_; }

  bool Headless() const { return headless_; }
  bool Trace() const { return trace_; }
  uint32_t FixedStepMs() const { return fixedStepMs_; }

  bool HasSettings() const { return hasSettings_; }
  const std::string& SettingsLanguage() const { return language_; }
  int SettingsWidth() const { return width_; }
  int SettingsHeight() const { return height_; }

  // The window step GW_WINDOW_FAILURE makes fail (GWWindowFailure::None without it).
  GWWindowFailure WindowFailure() const { return windowFailure_; }

  // The program GW_MAIL_PROGRAM names, or empty.
  const std::string& MailProgram() const { return mailProgram_; }
  // The program GW_URL_PROGRAM names, or empty.
  const std::string& UrlProgram() const { return urlProgram_; }

  bool HasScript() const { return hasScript_; }
  GWScriptPlayer& Script() { return script_; }

  // Frames presented so far; the script and the fixed step count in these.
  uint32_t Frame() const { return frame_; }
  void EndFrame() { ++frame_; }

  // Prints "section: <name>" when tracing.
  void TraceSection(const std::string& name) const;

  // Re-reads the environment; for tests that change it.
  void Reload();

 private:
  GWAutomation();
  void Read();

  std::string error_;
  bool headless_ = false;
  bool trace_ = false;
  uint32_t fixedStepMs_ = 0;
  bool hasSettings_ = false;
  std::string language_;
  int width_ = 0;
  int height_ = 0;
  GWWindowFailure windowFailure_{};
  std::string mailProgram_;
  std::string urlProgram_;
  bool hasScript_ = false;
  GWScriptPlayer script_;
  uint32_t frame_ = 0;
};

// Parses a GW_SETTINGS value "<language>,<width>x<height>"; false with a reason.
bool GWParseSettings(const std::string& value, std::string& language, int& width, int& height,
                     std::string& error);

// The five languages the settings dialog offers, in its order.
const char* const* GWLanguageNames();
constexpr int kGWLanguageCount = 5;

}  // namespace GlimmerwickPlatform
