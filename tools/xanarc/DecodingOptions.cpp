#include "tools/xanarc/DecodingOptions.h"

const TOptionSpec MovedPasswordOption{"-p", TOptionKind::Value, nullptr,
                                      "-p PASSWORD is now -P PASSWORD, as unzip spells it"};
const TOptionSpec MovedJobsOption{"-j", TOptionKind::Value, nullptr, "-j N is now --jobs N"};

std::vector<TOptionSpec> DecodingOptions(std::vector<TOptionSpec> Own) {
  std::vector<TOptionSpec> options = {{"-x", TOptionKind::List},        {"-P", TOptionKind::Value},
                                      {"--memory", TOptionKind::Value}, {"--jobs", TOptionKind::Value, "--threads"},
                                      {"-q", TOptionKind::Flag},        {"-qq", TOptionKind::Flag}};
  options.insert(options.end(), Own.begin(), Own.end());
  return options;
}
