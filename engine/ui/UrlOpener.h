#pragma once
// Opens a web page in the desktop's browser. Only http and https addresses are opened, through
// the desktop's opener started without a shell; without a window the address is only recorded.
#include <string>
#include <vector>

namespace engine {

// False (logged) for an address that is not http or https, or holds control characters.
bool OpenURL(const std::string& url);

// The addresses opened so far (tests, headless runs).
const std::vector<std::string>& OpenedURLs();
void ClearOpenedURLs();

}  // namespace engine
