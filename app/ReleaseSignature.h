// Whether a downloaded release may be installed, by the publisher's signature.
#pragma once
#include <string>

#include "app/Settings.h"
#include "net/IdHTTP.h"

// Always true without a built-in key, and then nothing is fetched. With one, true only when
// the archive at ArchivePath carries its signature, fetched from ArchiveUrl + ".sig"; a failed
// fetch, a signature of another length or an archive that cannot be read count as unsigned.
bool ReleaseIsTrusted(TIdHTTP& Http, const TUpdateSettings& Settings);
