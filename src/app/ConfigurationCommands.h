#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/ChannelPanel.h"
#include "app/CompareWindow.h"
#include "app/TransferRhythm.h"
#include "config/ChannelModel.h"
#include "config/ParameterBlock.h"
#include "files/ParameterDownload.h"
#include "link/CdsSerial.h"
#include "protocol/PollCycle.h"
#include "seams/IControls.h"
#include "seams/IDialogs.h"
#include "seams/IFiles.h"
#include "seams/ITimers.h"
#include "seams/IWindowLogic.h"
#include "session/Session.h"
#include "session/Transfer.h"

namespace vorn {

// The configuration commands of the main window: SAVE and OPEN (also reached by Ctrl+S and
// Ctrl+O), "Compare" (a file compared with the unit's configuration, nothing downloaded), the
// special setting wizard (Ctrl+H), the parameter download that OPEN and the wizard's Next Step
// start, and its reload once the unit has stored the block. Before either download the compare
// window lists what it changes; stopping there, like No to the question, a refused file or a
// download the window ignores, queues nothing and leaves the parameter block the unit's.
class ConfigurationCommands {
  public:
    // `loadBlock` decodes a parameter block into the model as a parameter memory image is
    // decoded, ending with "Load Complete!!" and the poll and monitor timers running again.
    ConfigurationCommands(const bool& initialised, Session& session, ChannelModel& model,
                          Transfer& transfer, TransferRhythm& rhythm, IDialogs& dialogs,
                          IFiles& files, IWindowSystem& windows, ChannelPanel& panel,
                          std::function<void(ParameterBlockView block)> loadBlock);

    void Attach(IControls& controls, ITimers& timers);

    // Whether `id` is SAVE (1008), OPEN (1007) or "Compare" (1086), so the main window hands it
    // here.
    static bool Handles(int id);
    // Those three buttons; other ids are ignored.
    void OnCommand(int id);
    void OnSave();
    void OnOpen();
    void OnCompareWithFile();
    // The wizard, once the operator has said Yes to "Start special setting?".
    void OnSpecialSetting();
    // The end of a parameter download, after "Download Complete!!": the block decoded into the
    // model, "Load Complete!!", and the selected connector's panel shown with its texts.
    void ReloadAfterDownload();

  private:
    // Each button and what it runs: the one list of the ids this class answers.
    struct Button {
        int id;
        void (ConfigurationCommands::*run)();
    };
    static const std::array<Button, 3> kButtons;
    static const Button* Find(int id);

    bool ConnectedAndIdle() const;
    std::optional<IFiles::ReadResult> ReadChosenFile(const std::string& title);
    // The compare window for this block; true when the operator goes on.
    bool Review(ParameterBlockView block, ComparePurpose purpose);
    // The window's conditions once more (the boxes before it keep the timers ticking) and room in
    // the transmit queue for every frame; a download without room is refused with a box.
    bool CanStart(const ParameterDownload& download);
    void StartParameterDownload(const ParameterDownload& download);

    const bool& m_initialised;
    const Session& m_session;
    CdsSerial& m_serial;
    ChannelModel& m_model;
    Transfer& m_transfer;
    TransferRhythm& m_rhythm;
    IDialogs& m_dialogs;
    IFiles& m_files;
    IWindowSystem& m_windows;
    ChannelPanel& m_panel;
    std::function<void(ParameterBlockView block)> m_loadBlock;
    IControls* m_controls = nullptr;
    ITimers* m_timers = nullptr;
};

}  // namespace vorn
