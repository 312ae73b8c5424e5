// The archive component's questions put to the user in the toolkit's dialogs.
#pragma once
#include "archive/Questions.h"

// Confirmation dialogs with the component's buttons and the password input dialog, through
// the dialogs in force when each question is asked.
IXAQuestions& DialogQuestions();
