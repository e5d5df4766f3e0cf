// The options screen made and loaded over the sample data without a window: its nodes,
// texts and pick colours, what each choice changes, and what the progress file then
// stores.
#include <cstring>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWSound.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/Options.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWAudio;

namespace {

// Tests the options screen by loading it and calling Choose or Update directly, so no pointer has
// to find a button. The front-end texts are loaded in SetUp because the labels and button texts
// are compared with them. A choice changes the static settings, the audio volumes or the pending
// nextSection, and the tests read these back together with the button's text. The progress file is
// the last stop: it is written on the way back to the main menu, not by the buttons that change a
// setting.
class OptionsScreen : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    LoadFrontEndTexts();
  }
};

float StoredVolume(const std::string& file, size_t at) {
  // A file too short to hold the float gives -1, which no test expects, so a missing file cannot
  // pass for volume 0.
  float v = -1.0f;
  // Copied bytewise because the offset into the file need not be aligned for a float.
  if (file.size() >= at + 4) std::memcpy(&v, file.data() + at, 4);
  return v;
}

}  // namespace

TEST_F(OptionsScreen, NodesTextsAndColours) {
  Options options;
  EXPECT_EQ(options.name, "LEVEL_COMPLETE");
  options.Load();
  const struct {
    GWSprite2D* button;
    uint8_t green;
    const char* text;  // null: a picture
  } buttons[] = {
      {options.backButton, 0, nullptr},
      {options.musicButton, 32, "On"},
      {options.healthBarButton, 64, "On"},
      {options.reportButton, 128, "Report a Problem"},
  };
  for (const auto& b : buttons) {
    // Must stop the test here, since the trace below already calls the button.
    ASSERT_NE(b.button, nullptr);
    SCOPED_TRACE(b.button->GetName());
    EXPECT_TRUE(IsPickable(b.button, b.green));
    if (b.text) {
      EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(b.button)), b.text);
    }
  }
  const struct {
    const char* node;
    const char* text;
  } labels[] = {
      {"options_menu_text", "Options"}, {"healthbar_text", "Health Bars"}, {"music_options_text", "Music"}};
  for (const auto& l : labels) {
    auto* panel = dynamic_cast<GWTextPanel2D*>(Node(options, l.node));
    ASSERT_NE(panel, nullptr) << l.node;
    EXPECT_STREQ(TextOf(panel), l.text);
    // The labels beside the buttons only show text, so they must not take part in picking.
    EXPECT_FALSE(panel->entityFlags & GW_ENTITY_PICKABLE) << l.node;
  }
  EXPECT_NE(options.fadePlane, nullptr);
  EXPECT_NE(options.appearAnimation, nullptr);
  EXPECT_NE(options.leaveAnimation, nullptr);
  // Loading alone does not open the screen to input, even though its appear animation has been
  // found.
  EXPECT_FALSE(options.IsActive());
}

TEST_F(OptionsScreen, TheOnOffButtonsShowTheSettingsTheyFind) {
  const struct {
    float volume;
    uint8_t bars;
    const char* music;
    const char* healthBars;
  } cases[] = {
      {1.0f, 1, "On", "On"},
      {0.0f, 0, "Off", "Off"},
      // Only full volume counts as on.
      {0.5f, 1, "Off", "On"},
  };
  for (const auto& c : cases) {
    // The settings have to be in place before the screen loads, as its buttons show what they find
    // then.
    GameSettings::masterVolume = c.volume;
    GameSettings::healthBarsShown = c.bars;
    Options options;
    options.Load();
    SCOPED_TRACE(c.volume);
    EXPECT_STREQ(TextOf(options.musicButton), c.music);
    EXPECT_STREQ(TextOf(options.healthBarButton), c.healthBars);
  }
}

TEST_F(OptionsScreen, MusicButtonSetsEveryVolumeAndTheNextMenuStoresIt) {
  // Without music playing there would be no volume below to compare with the new setting.
  app->PlayMenuMusic();
  ASSERT_NE(app->menuMusic, nullptr);
  GWAudio* audio = GWAudio::GetInstance();
  const struct {
    float before;
    float after;
    const char* text;
  } presses[] = {
      {1.0f, 0.0f, "Off"},
      {0.0f, 1.0f, "On"},
      {0.25f, 1.0f, "On"},  // a volume this screen never sets turns the music fully on
  };
  for (const auto& p : presses) {
    GameSettings::masterVolume = p.before;
    // Each press gets a screen of its own, loaded with the volume under test. Exactly 1 turns to 0
    // and the other volumes tried turn to 1, so 0.25 gives 1.
    Options options;
    options.Load();
    SCOPED_TRACE(p.before);
    EXPECT_TRUE(options.Choose(options.musicButton));
    EXPECT_FLOAT_EQ(GameSettings::masterVolume, p.after);
    EXPECT_STREQ(TextOf(options.musicButton), p.text);
    EXPECT_FLOAT_EQ(audio->musicMaster, p.after);
    EXPECT_FLOAT_EQ(audio->effectsMaster, p.after);
    // The menu music playing under the screen follows.
    EXPECT_FLOAT_EQ(app->menuMusic->volume, p.after);
    EXPECT_EQ(options.nextSection, nullptr);
    EXPECT_STREQ(TextOf(options.healthBarButton), "On");
  }

  // Off, then back: the new main menu stores master volume 0 in the progress file.
  Options options;
  options.Load();
  // The last press of the loop left the volume at 1, so this one turns it off.
  options.Choose(options.musicButton);
  ASSERT_FLOAT_EQ(GameSettings::masterVolume, 0.0f);
  // With the old file gone, whatever is read below was written by the choice of the back button.
  std::filesystem::remove(saves + "/app.data");
  options.Choose(options.backButton);
  const std::string stored = ProgressFile();
  ASSERT_EQ(stored.size(), 50u);
  // The first two floats of the file, at bytes 0 and 4, both hold the volume just set.
  EXPECT_FLOAT_EQ(StoredVolume(stored, 0), 0.0f);
  EXPECT_FLOAT_EQ(StoredVolume(stored, 4), 0.0f);
}

TEST_F(OptionsScreen, HealthBarsFlipAndStayInMemoryOnly) {
  Options options;
  options.Load();
  // The fixture starts with the bars shown, so three presses give 0, 1 and 0.
  const uint8_t expected[] = {0, 1, 0};
  for (uint8_t e : expected) {
    EXPECT_TRUE(options.Choose(options.healthBarButton));
    EXPECT_EQ(GameSettings::healthBarsShown, e);
    EXPECT_STREQ(TextOf(options.healthBarButton), e ? "On" : "Off");
  }
  EXPECT_STREQ(TextOf(options.musicButton), "On");
  EXPECT_FLOAT_EQ(GameSettings::masterVolume, 1.0f);
  // The save folder began empty and the screen was not left, so there is no file at all.
  EXPECT_TRUE(ProgressFile().empty());
  EXPECT_EQ(options.nextSection, nullptr);
}

TEST_F(OptionsScreen, TheReportWithoutAMailboxSaysItFailedAndTheScreenStays) {
  Options options;
  options.Load();
  options.SetActive(true);
  EXPECT_TRUE(options.Choose(options.reportButton));
  bool failed = false;
  // Looks through the whole log, as the failure need not be the only message. SetUp cleared it, so
  // a match comes from this test.
  for (const auto& r : GlimmerwickPlatform::GWMessageBoxLog()) failed |= r.text == "Failed to send email.";
  EXPECT_TRUE(failed);
  EXPECT_EQ(options.nextSection, nullptr);
  EXPECT_TRUE(options.IsActive());
  // A null button stands for a click that hit nothing and is reported as not handled.
  EXPECT_FALSE(options.Choose(nullptr));
}

TEST_F(OptionsScreen, WaysBackAndTheKeys) {
  // Back stops the input; Escape leaves with the screen still taking it, so a later choice
  // replaces the pending main menu.
  {
    Options options;
    options.Load();
    // Made active by hand, so that the later check proves it was the back button that stopped the
    // input.
    options.SetActive(true);
    options.Choose(options.backButton);
    ASSERT_NE(dynamic_cast<FrontEnd*>(options.nextSection), nullptr);
    EXPECT_FALSE(options.IsActive());
  }
  {
    Options options;
    options.Load();
    options.SetActive(true);
    PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
    // Update returns true when it has used up a key, and the queue is then empty with its write
    // position back at 0.
    EXPECT_TRUE(options.Update());
    EXPECT_EQ(app->keyCount, 0u);
    EXPECT_EQ(app->keyWritePosition, 0u);
    auto* first = options.nextSection;
    ASSERT_NE(dynamic_cast<FrontEnd*>(first), nullptr);
    EXPECT_TRUE(options.IsActive());
    options.Choose(options.backButton);
    ASSERT_NE(dynamic_cast<FrontEnd*>(options.nextSection), nullptr);
    EXPECT_FALSE(options.IsActive());
  }
  {
    // Any other key is dropped and nothing else happens.
    Options options;
    options.Load();
    options.SetActive(true);
    PressKey(GlimmerwickFramework::GW_KEY_LEFT);
    // A key without a meaning here still counts as handled, so this is true; the next Update finds
    // an empty queue and returns false.
    EXPECT_TRUE(options.Update());
    EXPECT_EQ(app->keyCount, 0u);
    EXPECT_EQ(options.nextSection, nullptr);
    // A click that picks nothing leaves the pointer as it was.
    EXPECT_FALSE(options.Update());
  }
}
