// The program commands "Merge PGMs" (848) and "Save Program" (856). Registered with the
// table; they act once program saving and merging exist, and until then do nothing.
#include "VornKvModule.h"

namespace vornkv {

void TVSTSSModule::VSTSSModuleMergePGMsParameterChange(int, float&) {}

void TVSTSSModule::VSTSSModuleSaveProgram(int, float&) {}

}  // namespace vornkv
