#pragma once

#include <array>
#include <string>
#include <vector>

#include "files/ConfigurationCompare.h"
#include "seams/IControls.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// What the compare window is shown for: before a parameter download, which the operator lets go
// on or stops there, or for a look at a file that downloads nothing.
enum class ComparePurpose { BeforeDownload, FileOnly };

// The compare window: every setting a configuration changes in the unit's current
// configuration, one line each with its connector, the setting, the current and the new value
// (CompareConfiguration's rows, in their order), or a word that nothing changes. Before a
// download "Download" goes on and "Cancel", Esc or the close box stop; for a look at a file
// "Close" ends it. Enter is swallowed, so only a click starts a download.
class CompareWindow : public IWindowLogic {
  public:
    static constexpr int ResultGoOn = kIdOk;
    static constexpr int ResultStop = kIdCancel;

    // `mainWindow`: the main window's screen rectangle, which places the window.
    CompareWindow(std::vector<SettingChange> changes, ComparePurpose purpose, Rect mainWindow);

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

    const std::vector<SettingChange>& Changes() const { return m_changes; }

    // The column heads, then one line per change: each column but the last padded to its widest
    // entry (in characters, for the window's fixed-pitch font), two spaces between columns.
    static std::vector<std::string> Lines(const std::array<std::string, 4>& heads,
                                          const std::vector<SettingChange>& changes);

  private:
    std::vector<SettingChange> m_changes;
    ComparePurpose m_purpose;
    Rect m_placement;
    IControls* m_controls = nullptr;
};

}  // namespace vorn
