// The captions, results and order of the dialog buttons, shared by both backends.
#include "toolkit/DialogButtons.h"

#include <algorithm>

namespace {

struct TButtonKind {
  TMsgDlgBtn Button;
  const char* Caption;
  TModalResult Result;
};

// The table's order is the display order: DialogButtons walks the table, not the chosen set.
constexpr TButtonKind Kinds[] = {
    {mbYes, "&Yes", mrYes},
    {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},
    {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore},
    {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll},
    {mbYesToAll, "Yes to &All", mrYesToAll},
};

}  // namespace

std::vector<TDialogButton> DialogButtons(const TMsgDlgButtons& Buttons) {
  std::vector<TDialogButton> chosen;
  for (const TButtonKind& kind : Kinds)
    if (Buttons.count(kind.Button)) chosen.push_back({kind.Button, kind.Caption, kind.Result, false});
  // An empty choice yields a lone OK button.
  if (chosen.empty()) chosen.push_back({mbOK, "OK", mrOk, false});
  // The default is OK when chosen, else the first button in display order, e.g. Abort for Ignore,
  // Retry and Abort.
  auto ok = std::find_if(chosen.begin(), chosen.end(), [](const TDialogButton& b) { return b.Button == mbOK; });
  (ok != chosen.end() ? *ok : chosen.front()).Default = true;
  return chosen;
}
