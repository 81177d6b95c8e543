// The families of tools, each in a file of its own; tools.cpp gathers their tables.
#pragma once

#include <vector>

#include "tools/tool_kit.hpp"

namespace vorlane::devserver::tools {
namespace contract_tools {
const std::vector<ToolEntry>& entries();
}
namespace client_tools {
const std::vector<ToolEntry>& entries();
}
namespace address_tools {
const std::vector<ToolEntry>& entries();
}
namespace payment_tools {
const std::vector<ToolEntry>& entries();
}
namespace article_tools {
const std::vector<ToolEntry>& entries();
}
namespace device_tools {
const std::vector<ToolEntry>& entries();
}
}  // namespace vorlane::devserver::tools
