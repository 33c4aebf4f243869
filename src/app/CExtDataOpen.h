#pragma once

#include <functional>

#include "comp/LaserConversion.h"
#include "comp/WorkingTable.h"
#include "config/ChannelModel.h"
#include "seams/IControls.h"
#include "seams/IDialogs.h"
#include "seams/IFiles.h"
#include "seams/ITimers.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// The conversion window (template 189, "External file convert"), modeless beside the main
// window: Step1 the offset, typed or taken from the connector's current count; Step2 a
// laser-calibration file converted into the main window's working table; Step3 the point list
// written as a point file, and the table download asked of the main window. It works on the
// main window's working table and model; what it copies from the model when it is shown (the
// resolution, the connector and its compensation settings) does not follow later changes.
class CExtDataOpen : public IWindowLogic {
  public:
    // `requestDownload` asks the main window for the table download and returns whether it
    // started one.
    CExtDataOpen(IDialogs& dialogs, IFiles& files, WorkingTable& table, const ChannelModel& model,
                 std::function<bool()> requestDownload);

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

    // "Convert RTL to Table": fresh copies from the model, placed by the main window's screen
    // rectangle and shown.
    void ShowBeside(Rect mainWindow);
    // The main window's word that the transfer a download request started has ended.
    void ReleaseLatch() { m_latch = false; }
    bool Latched() const { return m_latch; }

    const ConversionCopies& Copies() const { return m_copies; }

  private:
    void OnGetCurrentCount();
    void OnOpenRtl();
    void OnMakeFile();
    void OnDownload();

    IDialogs& m_dialogs;
    IFiles& m_files;
    WorkingTable& m_table;
    const ChannelModel& m_model;
    std::function<bool()> m_requestDownload;
    IControls* m_controls = nullptr;

    ConversionCopies m_copies;
    LaserConversion m_conversion;
    bool m_latch = false;
};

}  // namespace vorn
