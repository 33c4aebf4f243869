/*
 * Decides per tick whether a picture is shown, remembering only those accepted.
 */
#include "app/IndicatorPace.h"

namespace vorn {

bool IndicatorPace::Show(Clock::time_point now, bool connected, const std::string& picture) {
    if (m_changedAt && picture == m_shown) return false;
    const bool stateChanged = !m_changedAt || connected != m_connected;
    // Refusal keeps the old time, so a change at 100 ms can show at 250.
    if (!stateChanged && now - *m_changedAt < MinInterval) return false;
    m_changedAt = now;
    m_connected = connected;
    m_shown = picture;
    return true;
}

}  // namespace vorn
