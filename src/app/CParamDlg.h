#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "config/EntryKind.h"
#include "seams/IControls.h"
#include "seams/IWindowLogic.h"

namespace vorn {

// What the opener fills before it runs the Parameter Setup dialog.
struct ParamEntry {
    int connector = 1;  // the selected connector, 1..4
    Rect placement;     // screen pixels: main window left + 200, top + the kind's offset, 400 x 200
    EntryKind entryKind = EntryKind::Ratio;
    std::int32_t leftValue = 0;
    std::int32_t rightValue = 0;
    std::int32_t divisionOffset = 0;  // ratio only
    int unitType = 0;                 // the owner's unit type code
};

// The dialog's result area, owned by the opener: what "Set Parameter" hands back. Every kind
// fills the left and right values; only the ratio also fills the division offset and the update
// mode (the item of the update mode box: 0 "Update Now", 1 "Update at origin").
struct ParamResult {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t divisionOffset = 0;
    int updateMode = 0;
    bool operator==(const ParamResult&) const = default;
};

// The Parameter Setup dialog (template 171). It works on its own copies of the values; on "Set
// Parameter" (button 1039 or Enter) it checks them, fills the opener's result area, calls
// `postResult` and closes with kIdOk. The opener's `postResult` must only post the result
// message: the opener applies the values after the dialog has closed. "Cancel" (1038), Esc and
// the close box end it with kIdCancel and hand back nothing.
class CParamDlg : public IWindowLogic {
  public:
    static constexpr int ResultOk = kIdOk;
    static constexpr int ResultCancel = kIdCancel;

    explicit CParamDlg(const ParamEntry& entry, ParamResult& result,
                       std::function<void()> postResult);

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

  private:
    void SetUp();
    void SetParameter();
    void ShowLeftInHex();
    void Show(std::initializer_list<int> ids, bool shown);
    std::string Label(const char* pattern) const;

    IControls* m_controls = nullptr;
    int m_connector;
    Rect m_placement;
    EntryKind m_entryKind;
    std::string m_leftLabel;
    std::string m_rightLabel;
    std::int32_t m_leftValue;
    std::int32_t m_rightValue;
    ParamResult& m_result;
    int m_unitType;
    std::int32_t m_divisionOffset;
    std::function<void()> m_postResult;
};

}  // namespace vorn
