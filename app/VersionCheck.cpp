// Decides whether an update exists: the release date on the server against the installed file's date.
#include "app/StatusTexts.h"
#include "app/Unit1.h"
#include "net/IdException.h"
#include "platform/DateText.h"
#include "platform/Files.h"

namespace {

// The page is a date line: anything longer is no version page, and an endless one must not
// fill the memory.
constexpr int64_t MaxVersionPageSize = 1 << 20;

}  // namespace

void TForm1::Button5Click(TObject*) {
  ReleasePageCheck = UncheckedReleasePage(Settings);
  {
    TMemoryStream page;
    try {
      IdHTTP1->Get(Settings.VersionPageUrl, page, MaxVersionPageSize);
    } catch (const EIdServerNotVerified&) {
      ReleasePageCheck.Verdict = rpConnectionRefused;
      Label1->SetCaption(ServerNotVerifiedText());
      return;
    } catch (const EIdProxyAuthentication& failure) {
      ReleasePageCheck.Verdict = rpConnectionRefused;
      Label1->SetCaption(failure.Message + "\rRien n'a été modifié.");
      return;
    } catch (...) {
      // Network failures and any other give the same text.
      Label1->SetCaption(NoNewVersionText(Settings));
      return;
    }
    LoadMemoFromMemoryStream(Memo1, &page);
    const std::string_view bytes(reinterpret_cast<const char*>(page.Memory()), static_cast<size_t>(page.Size()));
    ReleasePageCheck = CheckReleasePage(Settings, bytes, Date());
  }
  // A signed build takes nothing from a page that did not verify, not even "0".
  if (ReleasePageCheck.Verdict != rpNotSigned) {
    if (ReleasePageCheck.Verdict == rpVerified) RemoteReleaseDate = ReleasePageCheck.Page.ReleaseDate;
    return;
  }
  const std::string firstLine = Memo1->Lines()[0];
  if (firstLine == "0" || firstLine.empty()) {
    Memo1->Lines().Clear();
    Label1->SetCaption("Pas de réponse, essayez de nouveau dans un moment");
    return;
  }
  RemoteReleaseDate = StrToDate(firstLine);
}

bool TForm1::ReleasePageAccepted() {
  const std::string& name = Settings.TargetDisplayName;
  switch (ReleasePageCheck.Verdict) {
    case rpNotSigned:
    case rpVerified:
      return true;
    case rpUnreachable:
      // Not the date of an earlier check: only a page verified now may start an update.
      Label1->SetCaption(NoNewVersionText(Settings));
      break;
    case rpUnverified:
      Label1->SetCaption("La mise à jour de " + name + " n'a pas pu être vérifiée.\rRien n'a été installé.");
      break;
    case rpExpired:
      Label1->SetCaption("Les informations de mise à jour de " + name + " ont expiré.\rRien n'a été installé.");
      break;
    case rpConnectionRefused:  // the check has said why
      break;
  }
  BitBtn1->SetEnabled(true);
  return false;
}

void TForm1::Button2Click(TObject*) {
  // The date is read in full: a DOS date cannot hold one before 1980, and such a file exists.
  TDateTime age = 0;
  if (!FileAgeDateTime(Settings.TargetPath(), age)) {
    Label1->SetCaption(MissingTargetText(Settings));
    return;
  }
  Label3->SetCaption(DateToStr(age));
  LocalFileDate = StrToDate(Label3->Caption());
}

// CR LF, a lone CR and a lone LF each end one line; a break at the very end adds no line.
void TForm1::LoadMemoFromMemoryStream(TMemo* Memo, TMemoryStream* Stream) {
  TStrings& lines = Memo->Lines();
  // The memo's window takes the whole text once, not once a line.
  TStringsUpdate update(lines);
  lines.Clear();
  const int64_t size = Stream->Size();
  if (size <= 0) {
    lines.Add("0");
    return;
  }
  const char* data = reinterpret_cast<const char*>(Stream->Memory());
  const size_t end = static_cast<size_t>(size);
  size_t start = 0;
  while (start < end) {
    size_t stop = start;
    while (stop < end && data[stop] != '\r' && data[stop] != '\n') ++stop;
    lines.Add(std::string(data + start, stop - start));
    start = stop + 1;
    if (stop + 1 < end && data[stop] == '\r' && data[stop + 1] == '\n') ++start;
  }
}
