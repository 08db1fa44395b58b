// The Hero City executable.
#include "content/Registration.h"
#include "engine/app/Runner.h"
#include "engine/core/LargePages.h"
#include "engine/render/DesktopPlatform.h"
#include "engine/render/RenderSystem.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    engine::LargePages::Enable();
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::RunOptions options;
    // A parse error ends with code 2 and the usage on stderr, while a request for help ends with 0
    // on stdout, so a calling script can tell them apart.
    if (auto error = engine::ParseRunOptions(args, options)) {
        std::fprintf(stderr, "herocity: %s\n%s", error->c_str(), engine::RunOptionsUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::RunOptionsUsage().c_str(), stdout);
        return 0;
    }
    // The platform factory, the summary line and the content are all registered before Run starts.
    engine::Runner::SetPlatformFactory(engine::MakeDesktopPlatform);
    engine::Runner::AddSummaryLine(engine::RenderSystem::SummaryLine);
    content::RegisterAll();
    return engine::Runner::Run(options, content::FirstScene());
}
