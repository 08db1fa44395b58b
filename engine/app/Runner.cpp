// Frame runner.
namespace engine { int RunnerPlaceholder() { return 0; } }
