// The component's published enums and event signatures, shared with everything that uses it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"

// Search attributes that include hidden, system, volume label and directory, so every item
// passes (10431, the default of the options and what the updater extracts with).
constexpr int32_t AllItemsSearchAttr = 0x28BF;

// Order matters: SetCompressionLevel indexes a table with this value, giving modes 0, 1, 6 and 9,
// and SetCompressionMode maps modes back by range, so mode 5 gives clNormal.
enum TXACompressionLevel : uint8_t { clNone, clFastest, clNormal, clMax };
// The operation passed to ProcessFiles and reported back through the progress, confirmation and
// failure events.
enum TXAProcessOperation : uint8_t {
  poAdd,
  poMove,
  poDelete,
  poUpdate,
  poExtract,
  poTest,
  poRename,
  poChangeAttr,
  poChangeComment,
  poMakeSFX
};
// The phase argument of the overall, file and temporary-copy progress events, each of which also
// carries a Cancel flag.
enum TXAProgressPhase : uint8_t { ppStart, ppProcess, ppEnd };
// The answer a failure handler writes into the Action argument of TXAProcessFileFailureEvent;
// ProcessItem attempts an item as many times as that event asks for.
enum TXAAction : uint8_t { fxaRetry, fxaIgnore, fxaAbort };
// TXAOptions defaults to omAlways for this and to smShareDenyNone for the share mode below.
enum TXAOverwriteMode : uint8_t { omPrompt, omAlways, omNever, omIfNewer, omIfOlder };
// TXAOptions::Assign copies every option except this one, so the share mode set on the receiving
// object survives an Assign.
enum TXAFileShareMode : uint8_t { smShareCompat, smShareExclusive, smShareDenyWrite, smShareDenyRead, smShareDenyNone };
// Defaults to spRelativePath in TXAOptions.
enum TXAStorePathMode : uint8_t { spNoPath, spRelativePath, spFullPath, spFullPathWithDrive };
// The base archiver defaults to zmAuto, but the TXanarc constructor sets zmDisabled.
enum TZip64Mode : uint8_t { zmDisabled, zmAuto, zmAlways };
// Fixed while an archive is open, because SetSpanningMode throws then. With smSpanning, opening a
// missing file is not refused, and OpenBeside accepts only smNone.
enum TXASpanningMode : uint8_t { smNone, smSpanning, smSplitting };
// VolumeSizeLimit returns -1 for vsAutoDetect and the custom size for vsCustom. For every other
// value it indexes its size table by the distance from vs1_44MB.
enum TXAVolumeSize : uint8_t {
  vsAutoDetect,
  vsCustom,
  // From here on, the order must match that table entry for entry: vs200MB is index 2, giving
  // 209715200.
  vs1_44MB,
  vs100MB,
  vs200MB,
  vs250MB,
  vs600MB,
  vs650MB,
  vs700MB,
  vs4700MB
};

// Event types: method references with by-reference answers; Sender is the component.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TXAProgressEvent = std::function<void(TObject* Sender, double Progress, TXAProcessOperation Operation,
                                            TXAProgressPhase ProgressPhase, bool& Cancel)>;
using TXAFileProgressEvent =
    std::function<void(TObject* Sender, const std::string& FileName, double Progress, TXAProcessOperation Operation,
                       TXAProgressPhase ProgressPhase, bool& Cancel)>;
using TXACopyTempFileProgressEvent =
    std::function<void(TObject* Sender, double Progress, TXAProgressPhase ProgressPhase, bool& Cancel)>;
using TXAConfirmOverwriteEvent =
    std::function<void(TObject* Sender, const std::string& SourceFileName, std::string& DestFileName, bool& Confirm)>;
using TXAConfirmProcessFileEvent =
    std::function<void(TObject* Sender, const std::string& FileName, TXAProcessOperation Operation, bool& Confirm)>;
using TXAOnPasswordEvent =
    std::function<void(TObject* Sender, const std::string& FileName, std::string& NewPassword, bool& SkipFile)>;
using TXAProcessFileFailureEvent =
    std::function<void(TObject* Sender, const std::string& FileName, TXAProcessOperation Operation, int32_t NativeError,
                       int32_t ErrorCode, const std::string& ErrorMessage, TXAAction& Action)>;
using TXAOnRequestBlankVolumeEvent =
    std::function<void(TObject* Sender, int32_t VolumeNumber, std::string& VolumeFileName, bool& Cancel)>;
using TXAOnRequestFirstVolumeEvent = std::function<void(TObject* Sender, std::string& VolumeFileName, bool& Cancel)>;
using TXAOnRequestLastVolumeEvent = std::function<void(TObject* Sender, std::string& VolumeFileName, bool& Cancel)>;
using TXAOnRequestMiddleVolumeEvent =
    std::function<void(TObject* Sender, int32_t VolumeNumber, std::string& VolumeFileName, bool& Cancel)>;
using TXAOnDiskFullEvent =
    std::function<void(TObject* Sender, int32_t VolumeNumber, const std::string& VolumeFileName, bool& Cancel)>;
using TXAOnStoreFileEvent = std::function<void(TObject* Sender, std::string& FileName, uint32_t& FileAttr,
                                               std::string& Comment, const std::string& OriginalFileName)>;
using TXAOnExtractFileEvent =
    std::function<void(TObject* Sender, std::string& FileName, uint32_t& FileAttr, const std::string& Comment)>;
using TXAVolumeFailureEvent =
    std::function<void(TObject* Sender, int32_t VolumeNumber, const std::string& VolumeFileName, bool& Cancel)>;
