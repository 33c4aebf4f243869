/*
 * Ends the dialog on whatever command arrives, with the control's id as result.
 */
#include "app/CAboutDlg.h"

#include "seams/IControls.h"

namespace vorn {

void CAboutDlg::Attach(IControls& controls, ITimers&) {
    m_controls = &controls;
}

void CAboutDlg::OnCommand(int controlId) {
    if (m_controls) m_controls->endDialog(controlId);
}

}  // namespace vorn
