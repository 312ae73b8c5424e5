// Line lists that tell their owner when they change.
#include "toolkit/Strings.h"

void TStrings::Add(const std::string& Line) {
  Lines.push_back(Line);
  Changed();
}

void TStrings::Clear() {
  Lines.clear();
  Changed();
}

void TStrings::EndUpdate() {
  if (UpdateCount > 0 && --UpdateCount == 0) Changed();
}

void TStrings::Changed() {
  if (UpdateCount == 0 && OnChange) OnChange();
}
