/*
 * Drives the in-game console from both ends: messages written to the log and lines typed as
 * commands. Logged messages wait in a queue, and running frames moves them one by one into the
 * static list of entries, so tests run frames or drain the queue before they look at the list.
 * Typed lines are matched to the commands registered here or elsewhere in the program, and the
 * outcome is read from the captured log or from the file-wide record that the test commands fill.
 * Tests of the window and its field feed scripted keys through an input subsystem that they add to
 * the loop and take out again.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "frame/Core.h"
#include "frame/MobileNotification.h"
#include "sim/Phone.h"
#include "sim/android/AndroidDevice.h"
#include "tests/frame/console/ConsoleFixture.h"

using Lumora::Console;

namespace {

// What the registered test commands last received. A count of -1 means that no call arrived, which
// a count of 0 could not show, because a word that is not a number is passed on as 0.
struct Seen {
  int count = -1;
  float scale = -1;
  bool flag = false;
  std::string word;
  int pings = 0;
};
Seen seen;

// Takes one parameter of each kind the console converts here, so a single typed line covers int,
// float, bool and string. Each call overwrites all four fields.
void TakeArgs(int count, float scale, bool flag, const std::string& word) {
  seen.count = count;
  seen.scale = scale;
  seen.flag = flag;
  seen.word = word;
}
// A member function needs an object, which a typed line cannot supply. The console lets it
// register but answers "Function is not static!" when it is run.
struct Thing {
  void Member(int) {}
};
// A parameter type with no conversion from a typed word. The command is listed in the help, and
// running it reports "Not a type value!".
struct Odd {};
void TakeOdd(Odd) {}

// Registered under "Test" but matched and listed in lower case. The names in braces label the
// parameters in the help; a command without them, such as the one taking Odd, gets numbered names
// like arg1.
ZEL_CONSOLE_COMMAND(TakeArgs, "Test", "", "", {"count", "scale", "flag", "word"});
// The unary plus turns the lambda, which captures nothing, into a plain function pointer like the
// named functions registered around it.
ZEL_CONSOLE_COMMAND(
    +[] { ++seen.pings; }, "test", "ping");
ZEL_CONSOLE_COMMAND(&Thing::Member, "test", "member");
ZEL_CONSOLE_COMMAND(TakeOdd, "test", "odd");

class ConsoleTest : public ConsoleFixture {
 protected:
  // The record is shared by the whole file and outlives each test, so it is reset here; otherwise
  // counts from an earlier test would leak into the next.
  void SetUp() override {
    ConsoleFixture::SetUp();
    seen = Seen{};
    // Keeps the notification service's object file, and so its command, in this program.
    Lumora::MobileNotification::localPushScheduled = false;
  }
  // Returns an empty string when nothing was logged, since calling back() on an empty list is
  // undefined.
  std::string LastLine() const { return logged.empty() ? std::string() : logged.back().second; }
};

}  // namespace

TEST_F(ConsoleTest, LogLinesShowInTheirColoursAndRepeatsCollapse) {
  Console::SetEnabled(true);
  ASSERT_TRUE(Console::Enabled());
  // Equal messages in a row share one entry: its text stays "same again", repeated becomes 5, and
  // ShownText puts the count in front.
  for (int i = 0; i < 5; ++i) Engine::Log::Info("same again");
  Engine::Log::Warning("careful");
  Engine::Log::Error("broken");
  Engine::Log::Info("");
  Engine::Log::Info("plain");
  // Logging only queues the messages. The list is complete once the queue has been drained, so the
  // checks on it come after this call.
  Drain();

  ASSERT_FALSE(Console::textList.empty());
  const auto& start = Console::textList.front();
  const std::string startPrefix = "Start Version " + Engine::Application::Version() + " on " +
                                  Lumora::Core::DeviceId() + " based on " +
                                  Lumora::Core::BaseDeviceId() + " at ";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. What follows " at " varies from run to run and is not compared.
  EXPECT_EQ(start.text.rfind(startPrefix, 0), 0u) << start.text;
  EXPECT_EQ(start.color, Console::kGreen);

  const auto* same = Entry("same again");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->repeated, 5);
  EXPECT_EQ(same->ShownText(), "(5) same again");
  EXPECT_EQ(same->color, Console::kWhite);

  const auto* plain = Entry("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->color, Console::kWhite);

  // Warnings and errors have a stack trace after their message, so the exact comparison in Entry
  // would miss them. Matching the message together with its newline finds them.
  auto startsWith = [](const std::string& prefix) -> const Console::LogText* {
    for (auto& e : Console::textList)
      if (e.text.rfind(prefix, 0) == 0) return &e;
    return nullptr;
  };
  const auto* warning = startsWith("careful\n");
  ASSERT_NE(warning, nullptr) << "a warning carries its stack trace";
  EXPECT_GT(warning->text.size(), std::string("careful\n").size());
  EXPECT_EQ(warning->color, Console::kYellow);
  const auto* error = startsWith("broken\n");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->color, Console::kRed);
  // Start line, the repeated one, warning, error, plain: the empty message is not shown.
  EXPECT_EQ(Console::textList.size(), 5u);

  // Entries follow each other down the list.
  float expectedTop = 0;
  // Tops run downwards from 0, each one the previous top minus the previous height: heights of 20
  // and 30 would give tops of 0, -20 and -50.
  for (auto& e : Console::textList) {
    EXPECT_FLOAT_EQ(e.top, expectedTop);
    EXPECT_GT(e.height, 0);
    expectedTop -= e.height;
  }
  // Half a second of 60 frames a second has passed: the counter shows the rate in green.
  EXPECT_EQ(Console::instance->fpsLabel->text, "FPS:\n60.0");
  EXPECT_EQ(Console::instance->fpsLabel->color, Console::kGreen);
  EXPECT_EQ(Console::instance->infoLabel->text,
            "Ver: " + Engine::Application::Version() + "\nId: " + Console::DisplayDeviceID());
  EXPECT_EQ(Console::instance->systemInfo->text.rfind("GPU Memory: ", 0), 0u);
}

TEST_F(ConsoleTest, OnlyOneMessageMovesEveryThirdFrame) {
  Console::SetEnabled(true);
  // Lets the queued start line move into the list first, so that it does not take one of the three
  // moves counted below.
  Engine::EngineLoop::Get().RunFrames(3);  // the start line
  const size_t before = Console::textList.size();
  for (int i = 0; i < 10; ++i) Engine::Log::Info("flood " + std::to_string(i));
  // Nine frames at one move every third frame take three messages out, which leaves 10 - 3 = 7
  // waiting.
  Engine::EngineLoop::Get().RunFrames(9);
  EXPECT_EQ(Console::textList.size(), before + 3);
  EXPECT_EQ(Console::PendingCount(), 7u);
}

TEST_F(ConsoleTest, LongTextsBecomeSeveralEntriesInOrder) {
  Console::maxTextLength = 15000;
  std::string text = std::string(5000, 'a') + std::string(15000, 'b') + std::string(15000, 'c');
  // Add puts its entries into the list directly, without the queue, so no frames have to run
  // before the checks.
  Console::Add(text, Console::kWhite);
  ASSERT_EQ(Console::textList.size(), 3u);
  // The pieces are measured from the end: 35000 characters with a limit of 15000 give two full
  // pieces and a remainder of 5000, and the remainder comes first.
  EXPECT_EQ(Console::textList[0].text, std::string(5000, 'a'));
  EXPECT_EQ(Console::textList[1].text, std::string(15000, 'b'));
  EXPECT_EQ(Console::textList[2].text, std::string(15000, 'c'));

  // Bytes that are not UTF-8 (a binary reply logged) have no character boundary to cut at.
  Console::textList.clear();
  // Ten bytes with a limit of 4 need three entries. The bytes 0x80 to 0x89 are all UTF-8
  // continuation bytes, so none of them starts a character. The check is that the pieces join up
  // to the input with nothing lost or doubled.
  Console::maxTextLength = 4;
  std::string binary;
  for (int i = 0; i < 10; ++i) binary += static_cast<char>(0x80 + i);
  Console::Add(binary, Console::kWhite);
  ASSERT_EQ(Console::textList.size(), 3u);
  EXPECT_EQ(Console::textList[0].text + Console::textList[1].text + Console::textList[2].text,
            binary);
}

TEST_F(ConsoleTest, TypedCommandsRunOrSayWhatIsWrong) {
  struct Case {
    std::string line;
    std::string lastLog;  // empty: not checked
  };
  const std::string argsHelp = "test takeargs count:int scale:float flag:bool word:string";
  // A command needs two words, so "clear" alone names nothing. A command with parameters must get
  // exactly as many words as it has, so both too few and too many are refused. The last line
  // passes these checks and is refused by the command itself because of its value.
  const Case cases[] = {
      {"clear", "Nothing to execute!"},
      {"nope nope", "Command not found!"},
      {"test member 1", "Function is not static!"},
      {"test odd x", "Not a type value!"},
      {"test takeargs 1 2", "Mismatched parameters!\n" + argsHelp},
      {"test takeargs 1 2 true w extra", "Mismatched parameters!\n" + argsHelp},
      {"game notif",
       "Mismatched parameters!\ngame notif (delayInSeconds) : Test local notification system"},
      {"game notif 5", "Delay must be greater that 10 !"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that the first line is the echo of this command and the last one
    // its outcome. Asking for at least two lines keeps these from being the same line.
    logged.clear();
    Console::RunCommand(c.line);
    ASSERT_GE(logged.size(), 2u) << c.line;
    EXPECT_EQ(logged.front().second, "Execute: " + c.line);
    EXPECT_EQ(LastLine(), c.lastLog) << c.line;
  }
  EXPECT_EQ(seen.count, -1) << "no refused line reached the operation";

  // Case is ignored in the command's words and in the bool, while the string argument arrives as
  // typed.
  Console::RunCommand("TEST TakeArgs 7 2.5 TRUE Hello");
  EXPECT_EQ(seen.count, 7);
  EXPECT_FLOAT_EQ(seen.scale, 2.5f);
  EXPECT_TRUE(seen.flag);
  EXPECT_EQ(seen.word, "Hello");
  // A leading plus and an exponent are accepted: +3 becomes 3 and 1e1 becomes 10.
  Console::RunCommand("test takeargs +3 1e1 true x");
  EXPECT_EQ(seen.count, 3);
  EXPECT_FLOAT_EQ(seen.scale, 10);
  // Words that cannot be converted do not stop the command; they arrive as 0 or false. "2,5" gives
  // 0, not 2. The call before left 3, 10 and true, so the new values must come from this one.
  Console::RunCommand("test takeargs seven 2,5 yes x");
  EXPECT_EQ(seen.count, 0);
  EXPECT_FLOAT_EQ(seen.scale, 0);
  EXPECT_FALSE(seen.flag);
  // Lines split at single spaces: a trailing space leaves an empty word.
  Console::RunCommand("test takeargs 1 1 true ");
  EXPECT_EQ(seen.word, "");

  // The count of words is not checked for a command without parameters, so the extra ones are
  // ignored.
  Console::RunCommand("test ping with extra words");
  EXPECT_EQ(seen.pings, 1);
  Console::RunCommand("time scale 0.25");
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
  // The command changed a static setting that outlasts it, so normal speed is restored.
  Engine::Time::SetTimeScale(1);
}

// "help" works as a single word. It logs the whole list as one message, without the "Execute:"
// line that precedes other commands.
TEST_F(ConsoleTest, HelpListsEveryCommandInAnyCase) {
  for (const char* line : {"help", "HeLp"}) {
    logged.clear();
    Console::RunCommand(line);
    ASSERT_EQ(logged.size(), 1u);
    const std::string& text = logged[0].second;
    EXPECT_EQ(text.rfind("List of commands:\n", 0), 0u);
    EXPECT_NE(text.find("save log \n"), std::string::npos);
    EXPECT_NE(text.find("test takeargs count:int scale:float flag:bool word:string\n"),
              std::string::npos);
    EXPECT_NE(text.find("test odd arg1:Odd\n"), std::string::npos);
    EXPECT_NE(text.find("game notif (delayInSeconds) : Test local notification system\n"),
              std::string::npos);
  }
}

TEST_F(ConsoleTest, SaveLogWritesTheShownTextsAndSharesThem) {
  Engine::Bridge::Clear();
  Sim::Phone::Install({});
  // Clears what the simulated device recorded earlier, so that exactly one started activity can be
  // expected below.
  Sim::AndroidDevice::Get().ResetRecords();
  Console::Add("first", Console::kWhite);
  Console::Add("two\nlines", Console::kWhite);
  Console::Add("again", Console::kWhite);
  Console::Add("again", Console::kWhite);

  Console::RunCommand("save log please");  // no parameters: the extra word is ignored
  std::string path;
  // The file name is chosen while saving, so the path is taken from the log: "Saved to " is 9
  // characters long and the rest is the path.
  for (auto& [level, m] : logged)
    if (m.rfind("Saved to ", 0) == 0) path = m.substr(9);
  ASSERT_FALSE(path.empty());
  const std::filesystem::path file(path);
  EXPECT_EQ(file.parent_path(), std::filesystem::path(Engine::Application::CachePath()));
  EXPECT_EQ(file.filename().string().rfind("log", 0), 0u);
  EXPECT_EQ(file.extension(), ".txt");
  // Binary mode keeps the carriage returns; a text stream on Windows would turn \r\n into \n and
  // hide a wrong line ending.
  std::ifstream in(path, std::ios::binary);
  std::stringstream body;
  body << in.rdbuf();
  // Each entry ends with \r\n, a newline inside an entry is written as \r\n too, and the repeated
  // entry appears once with its count.
  const std::string expected = "first\r\ntwo\r\nlines\r\n(2) again\r\n";
  EXPECT_EQ(body.str(), expected);

  const auto& started = Sim::AndroidDevice::Get().started;
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].type, "text/plain");
  EXPECT_EQ(started[0].extras.at("android.intent.extra.TEXT"), expected);
  EXPECT_EQ(started[0].extras.at("android.intent.extra.TITLE"),
            Engine::Application::ProductName() + " " + Engine::Application::Version());
  // The first save's message goes, so the search for the old path below sees only the second save.
  logged.clear();
  Console::SaveLog();  // within the same second: a file of its own
  ASSERT_TRUE(Logged("Saved to "));
  EXPECT_FALSE(Logged(path));
  Engine::Bridge::Clear();
  // Without a phone the share fails quietly.
  Console::ShareText("title", "text");
}

TEST_F(ConsoleTest, ClearDataEmptiesTheStoreAndTheDataFolder) {
  // Stores 3 and later reads with a default of -1, so getting -1 back proves that the key is gone.
  Engine::KeyValueStore::Main().SetInt("Some.Setting", 3);
  std::ofstream(dataDir / "game.lumora") << "x";
  Console::RunCommand("clear data");
  EXPECT_EQ(Engine::KeyValueStore::Main().GetInt("Some.Setting", -1), -1);
  EXPECT_FALSE(std::filesystem::exists(dataDir / "game.lumora"));
  EXPECT_TRUE(Logged("Cache Cleared"));
  EXPECT_EQ(LastLine(), "Data Cleared");
}

TEST_F(ConsoleTest, LabelsExistOnlyForVisibleLinesAndTheListFollowsTheEnd) {
  Console::SetEnabled(true);
  Engine::EngineLoop::Get().RunFrames(3);
  for (int i = 0; i < 200; ++i) Console::Add("line " + std::to_string(i), Console::kWhite);
  // The entries are in the list already, but the content size, labels and scroll position are read
  // after frames have run.
  Engine::EngineLoop::Get().RunFrames(3);

  Console* c = Console::instance.Get();
  Engine::RectTransform* content = c->scrollbox->content.Get();
  float total = 0;
  for (auto& e : Console::textList) total += e.height;
  // The content is as tall as all the entries together, although few have labels, so the scroll
  // range covers the whole list.
  EXPECT_FLOAT_EQ(content->SizeDelta().y, total);
  int labels = 0;
  for (auto& e : Console::textList) labels += e.visual ? 1 : 0;
  EXPECT_GT(labels, 0);
  // A loose bound, half of the entries: the real number depends on how many lines fit into the
  // window.
  EXPECT_LT(labels, 100);
  EXPECT_TRUE(Console::textList.back().visual) << "scrolled to the newest line";
  EXPECT_FALSE(Console::textList.front().visual);
  // The template line plus one label per visible entry.
  EXPECT_EQ(content->GetTransform().ChildCount(), labels + 1);
  EXPECT_EQ(Console::textList.back().visual->text, "line 199");

  c->clearButton->onClick.Invoke();
  EXPECT_TRUE(Console::textList.empty());
  // An emptied list keeps a content height of 10 rather than 0, and the template line is the one
  // child left.
  EXPECT_FLOAT_EQ(content->SizeDelta().y, 10);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
  EXPECT_EQ(content->GetTransform().ChildCount(), 1);
}

TEST_F(ConsoleTest, SwitchingOffDropsItAndWhatIsLoggedMeanwhile) {
  Console::SetEnabled(true);
  Console::SetEnabled(true);  // a second console is never made
  Drain();
  Console::SetEnabled(false);
  EXPECT_FALSE(Console::Enabled());
  EXPECT_EQ(Engine::SceneObject::Find("Console"), nullptr);
  // Logged while no console exists. It is not kept for the next one, so it is still absent after
  // the second console has drained its queue.
  Engine::Log::Info("while off");
  Console::SetEnabled(true);
  Drain();
  EXPECT_EQ(Entry("while off"), nullptr);
  // Entries survive the console: the first start line and the second one (which may repeat it).
  int starts = 0;
  // Two start lines with the same text collapse into one entry with a count of 2, otherwise they
  // are two entries. Adding up the counts gives 2 in both cases.
  for (auto& e : Console::textList)
    if (e.text.rfind("Start Version", 0) == 0) starts += e.repeated;
  EXPECT_EQ(starts, 2);
}

TEST_F(ConsoleTest, TheDevKeyShowsAndHidesTheWindowAndTypedLinesRun) {
  auto script = std::make_shared<Engine::ScriptedInput>();
  Engine::InputSubsystem input;
  Engine::Input::SetSource(script);
  Engine::EngineLoop::Get().AddSubsystem(&input);
  Console::SetEnabled(true);
  Console* c = Console::instance.Get();
  ASSERT_TRUE(c->Shown());
  // The window is open once the console is enabled, so the first press hides it and the second
  // shows it again.
  script->PressKey(Engine::Key::BackQuote);
  Engine::EngineLoop::Get().RunFrames(2);
  EXPECT_FALSE(c->Shown());
  script->PressKey(Engine::Key::BackQuote);
  Engine::EngineLoop::Get().RunFrames(2);
  EXPECT_TRUE(c->Shown());
  // Opened from the keyboard, the field takes the keys that follow without a click.
  EXPECT_TRUE(c->userInput->IsFocused());
  script->Type("test");
  Engine::EngineLoop::Get().RunFrames(2);
  EXPECT_EQ(c->userInput->text, "test");
  c->userInput->SetText("");
  c->toggleButton->onClick.Invoke();
  EXPECT_FALSE(c->Shown());
  c->toggleButton->onClick.Invoke();
  EXPECT_TRUE(c->Shown());

  // Enter in the field runs the line and empties the field, which keeps the caret; leaving the
  // field for the run button runs its line once.
  c->userInput->ActivateInputField();
  // The one-step hold keeps the typed text apart from the Enter that submits it.
  script->Type("test ping").Hold(1).PressKey(Engine::Key::Enter);
  Engine::EngineLoop::Get().RunFrames(5);
  EXPECT_EQ(c->userInput->text, "");
  EXPECT_TRUE(c->userInput->IsFocused());
  EXPECT_EQ(seen.pings, 1);
  c->userInput->SetText("test ping");
  // Leaving the field and then pressing the button must count as one run: pings goes from 1 to 2,
  // not to 3.
  c->userInput->DeactivateInputField();
  c->runButton->onClick.Invoke();
  EXPECT_EQ(seen.pings, 2);
  EXPECT_EQ(c->userInput->text, "");
  // The loop was given the address of a local variable, so the subsystem must be removed before
  // the test returns.
  Engine::EngineLoop::Get().RemoveSubsystem(&input);
  Engine::Input::Reset();
}

// What is typed shows in the field's label; Backspace pressed faster than the frame rate (or
// repeating) deletes once per press; the up arrow brings back earlier lines, down walks forward
// to an empty line again.
TEST_F(ConsoleTest, TheFieldShowsTypingAndRecallsEarlierLines) {
  auto script = std::make_shared<Engine::ScriptedInput>();
  Engine::InputSubsystem input;
  Engine::Input::SetSource(script);
  Engine::EngineLoop::Get().AddSubsystem(&input);
  Console::SetEnabled(true);
  Console* c = Console::instance.Get();
  Engine::UI::InputField* field = c->userInput.Get();
  ASSERT_NE(field->textComponent.Get(), nullptr) << "the field has a label to show its text";
  field->ActivateInputField();
  // Three presses within one frame must delete three characters, "xyz", and not just one.
  script->Type("test pingxyz").PressKeyTimes(Engine::Key::Backspace, 3);
  Engine::EngineLoop::Get().RunFrames(3);
  EXPECT_EQ(field->text, "test ping");
  // Compares the nine characters of "test ping" and leaves open whether the label adds something
  // after them.
  EXPECT_EQ(field->textComponent->text.substr(0, 9), "test ping");
  EXPECT_FALSE(field->placeholder->Enabled());

  script->PressKey(Engine::Key::Enter).Hold(1).Type("help").Hold(1).PressKey(Engine::Key::Enter);
  Engine::EngineLoop::Get().RunFrames(5);
  EXPECT_EQ(Console::history, (std::vector<std::string>{"test ping", "help"}));
  struct Step {
    Engine::Key key;
    int times;
    const char* text;
  };
  // With "test ping" and "help" in the history, up goes back to the older line and then stays
  // there, while down returns to the newer line and then leaves the field empty. The last step
  // presses up twice at once and must move two lines.
  for (Step s : {Step{Engine::Key::Up, 1, "help"}, Step{Engine::Key::Up, 1, "test ping"},
                 Step{Engine::Key::Up, 1, "test ping"}, Step{Engine::Key::Down, 1, "help"},
                 Step{Engine::Key::Down, 1, ""}, Step{Engine::Key::Up, 2, "test ping"}}) {
    script->PressKeyTimes(s.key, s.times);
    Engine::EngineLoop::Get().RunFrames(2);
    EXPECT_EQ(field->text, s.text);
  }
  // The last step left "test ping" in the field. Each pass runs it and recalls it with up, so two
  // passes raise pings from 1 to 3, while the history gains a single entry.
  for (int i = 0; i < 2; ++i) {
    script->PressKey(Engine::Key::Enter).Hold(1).PressKey(Engine::Key::Up);
    Engine::EngineLoop::Get().RunFrames(4);
  }
  EXPECT_EQ(seen.pings, 3);
  EXPECT_EQ(Console::history, (std::vector<std::string>{"test ping", "help", "test ping"}))
      << "a line run twice in a row is kept once";
  Engine::EngineLoop::Get().RemoveSubsystem(&input);
  Engine::Input::Reset();
}

TEST_F(ConsoleTest, DeviceIdIsShownInGroupsOfFour) {
  const std::string& id = Lumora::Core::DeviceId();
  ASSERT_EQ(id.size(), 32u);
  const std::string shown = Console::DisplayDeviceID();
  EXPECT_EQ(shown.substr(0, 10), id.substr(0, 4) + " " + id.substr(4, 4) + " ");
  std::string joined;
  for (char ch : shown)
    if (ch != ' ') joined += ch;
  EXPECT_EQ(joined, id);
  // 32 characters in groups of four are 8 groups with 7 spaces between them, 39 characters in all.
  EXPECT_EQ(shown.size(), 32u + 7u);

  // The hook gets the complete text, version and id, and what it returns is shown instead.
  Console::OnDisplayInfo = [](const std::string& text) { return text + "!"; };
  EXPECT_EQ(Console::InfoText(), "Ver: " + Engine::Application::Version() + "\nId: " + shown + "!");
}

TEST_F(ConsoleTest, TheNotificationTestPostsOneNotification) {
  Sim::Phone::Install({});
  Lumora::MobileNotification::Initialize();
  Engine::EngineLoop::Get().RunFrames(1);
  // A reference to the device's own list, so notifications posted later show up in it. It is empty
  // at first: initializing alone posts nothing.
  const auto& posted = Sim::AndroidDevice::Get().notifications;
  ASSERT_TRUE(posted.empty());
  Console::RunCommand("game notif 15");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_FALSE(posted[0].title.empty());
  EXPECT_FALSE(posted[0].text.empty());
  Console::RunCommand("game notif 5");  // too soon: refused, nothing more posted
  EXPECT_EQ(posted.size(), 1u);
}
