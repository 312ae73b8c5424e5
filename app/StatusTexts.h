// The status line's texts that more than one step of the window shows.
#pragma once
#include <cstdint>
#include <string>

#include "app/Settings.h"

// The target executable is not beside the updater.
std::string MissingTargetText(const TUpdateSettings& Settings);
// The server offers nothing newer than the installed file, or could not be asked.
std::string NoNewVersionText(const TUpdateSettings& Settings);
// The server's TLS certificate did not verify: nothing it sent was used.
std::string ServerNotVerifiedText();
// The archive is being downloaded.
std::string DownloadingText(const TUpdateSettings& Settings);
// "12,4 Mo sur 98,0 Mo": what arrived of Total bytes (just what arrived when Total is 0), in
// mebibytes with one decimal after a comma.
std::string DownloadAmountText(int64_t Received, int64_t Total);
