// Asking for the password of an encrypted item when the application does not supply one.
#include "archive/internal/DefaultQuestions.h"
#include "archive/Xanarc.h"

void TXABaseArchiver::DoPassword(const std::string& FileName, std::string& NewPassword, bool& Skip) {
  if (OnPassword) {
    OnPassword(this, FileName, NewPassword, Skip);
    return;
  }
  if (!AskPassword(Questions(), FileName, NewPassword)) Skip = true;
}
