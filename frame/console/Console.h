#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"
#include "frame/console/ConsoleAttribute.h"

namespace Lumora {

// The developer console: an overlay that lists the log (from any thread) in colour, shows the
// version, device id, memory and frame rate, and runs typed commands "category name args...".
// Off by default; Enabled(true) clones the template "Lumora/Console". The entries and the
// commands are process-wide and outlive a console being switched off and on again.
class Console : public Base {
 public:
  // Before the game canvas and the game manager: its frame work comes first.
  static constexpr int kExecutionOrder = -20000;
  static constexpr const char* kTemplatePath = "Lumora/Console";
  static constexpr int kMaxTextLength = 15000;
  static constexpr int kLowMemoryMaxTextLength = 2000;
  static constexpr int64_t kLowMemoryMB = 1000;

  struct LogText {
    int repeated = 1;
    glm::vec4 color{1.0f};
    std::string text;
    float top = 0;  // offset from the top of the list, 0 or below
    float height = 0;
    Engine::Ref<Engine::UI::Text> visual;  // the line showing it while it is on screen
    // The text with its repeat count in front once it repeats: "(5) text".
    std::string ShownText() const;
  };
  using MethodObject = ConsoleMethod;
  struct Pending {
    std::string text;
    glm::vec4 color{1.0f};
  };

  static inline const glm::vec4 kWhite{1, 1, 1, 1};
  static inline const glm::vec4 kYellow{1, 0.92f, 0.016f, 1};
  static inline const glm::vec4 kRed{1, 0.2f, 0.2f, 1};
  static inline const glm::vec4 kGreen{0.3f, 1, 0.3f, 1};

  Engine::Ref<Engine::UI::Button> clearButton;
  Engine::Ref<Engine::UI::Button> savelogButton;
  Engine::Ref<Engine::UI::Button> runButton;
  Engine::Ref<Engine::UI::Text> infoLabel;
  Engine::Ref<Engine::UI::Text> systemInfo;
  Engine::Ref<Engine::UI::Text> fpsLabel;
  Engine::Ref<Engine::UI::ScrollRect> scrollbox;
  Engine::Ref<Engine::UI::InputField> userInput;
  // The visible part, shown and hidden by the dev key (backquote) or the toggle button (a small
  // tab outside it, for touch screens) while the console runs.
  Engine::Ref<Engine::SceneObject> window;
  Engine::Ref<Engine::UI::Button> toggleButton;
  ZEL_FIELDS(Base, clearButton, savelogButton, runButton, infoLabel, systemInfo, fpsLabel,
             scrollbox, userInput, window, toggleButton)

  // Lets the services rewrite the information text.
  static std::function<std::string(const std::string&)> OnDisplayInfo;
  static Engine::Ref<Console> instance;
  static float fpsTimeCounter;
  static int fpsFrameCounter;
  static int maxTextLength;
  static int threadCounter;
  static Engine::Ref<Engine::UI::Text> textVisual;
  static std::vector<LogText> textList;

  // True while a console exists.
  static bool Enabled();
  // False destroys the console at once; true clones the template when there is none.
  static void SetEnabled(bool enabled);

  // Every registered command, in the order registered.
  static std::vector<MethodObject>& methods() { return ConsoleRegistry::Methods(); }
  // Runs a typed line; every problem is reported as a log line.
  static void RunCommand(const std::string& str);
  // Lines run from the field, oldest first (the up arrow walks back through them).
  static std::vector<std::string> history;
  static constexpr size_t kMaxHistory = 50;

  static void SaveLog();
  // What "save log" adds to the text it shares (the game's last race recording); empty: nothing.
  static inline std::function<std::string()> logAttachment;
  static void ClearCache();
  static void ClearData();
  static void PathData();
  static void PathCache();
  // Hands a text to the platform's share sheet; errors are swallowed.
  static void ShareText(const std::string& title, const std::string& message);
  // The hashed device id in groups of four characters separated by spaces.
  static std::string DisplayDeviceID();
  static std::string GetSystemInfo();
  // "Ver: <version>\nId: <display id>", through OnDisplayInfo when set.
  static std::string InfoText();

  // Adds an entry (main thread): long texts are split, a repeat of the last entry counts up.
  static void Add(const std::string& text, const glm::vec4& color);
  // Messages waiting for the main thread (under the lock).
  static size_t PendingCount();
  // Forgets the entries, the waiting messages and the counters (tests).
  static void ResetLog();

  bool Shown() const;
  void SetShown(bool shown);

  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // The log (ConsoleLog.cpp): what is logged from now on waits for the main thread.
  void StartCapture();
  void StopCapture();
  static void Queue(std::string text, const glm::vec4& color);
  static void AddOne(const std::string& text, const glm::vec4& color);
  // The list view (ConsoleListView.cpp): its first line is the template of every line.
  void FindLineTemplate();
  // Every third frame: one waiting message into the list, laid out, labels where on screen.
  void UpdateList();
  static float MeasureHeight(const std::string& text);
  static void ClearList();
  void EnsureEventSystem();
  void RefreshInfo();
  // Runs the field's line, remembers it and empties the field for the next one.
  void RunInput(std::string line, bool keepEditing);  // a copy: the field is emptied first
  void BrowseHistory();
  void UpdateFps();
  void MoveOnePending();
  void LayoutEntries(float oldContentHeight, float oldPosition);
  void RecycleLabels();
  Engine::Routine RefreshRoutine();

  uint64_t logCallback_ = 0;
  size_t historyAt_ = 0;  // history.size() while typing a new line
};

}  // namespace Lumora
