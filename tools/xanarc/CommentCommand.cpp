// xanarc comment (unzip's -z): the archive's comment.
#include <cstdio>

#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/Report.h"

namespace {

int RunComment(const TCommandLine& Args) {
  const TArchiveFile archive(Args.Positional[0]);
  TXanarc archiver;
  TRunVerdict verdict;
  verdict.Archive = OpenForReading(archiver, archive);
  // Its bytes as stored (a comment has no flag that says how it is encoded), but lines ended by
  // LF, as unzip -z shows them: Info-ZIP's zip stores CR LF.
  std::string comment = archiver.ArchiveComment();
  for (size_t at = comment.find("\r\n"); at != std::string::npos; at = comment.find("\r\n", at)) comment.erase(at, 1);
  std::fwrite(comment.data(), 1, comment.size(), stdout);
  if (!comment.empty() && comment.back() != '\n') std::fputc('\n', stdout);
  return verdict.ExitStatus();
}

const XanarcCommandRegistration Registration{
    {"comment",
     "ARCHIVE",
     "Prints the archive's comment, as it is stored, and nothing when it has none.\n"
     "`xanarc -z ARCHIVE` is `xanarc comment ARCHIVE`, as unzip -z.\n",
     {},
     1,
     1,
     RunComment}};

}  // namespace
