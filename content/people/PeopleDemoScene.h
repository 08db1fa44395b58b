#pragma once
// The people's demonstration scene: a stretch of street where passers-by stand at the kerb and
// walk the sidewalk, and one is knocked down and gets up again, for quick looks and screenshots.
namespace content::people {

inline constexpr const char* kPeopleDemoScene = "PeopleDemo";

void RegisterPeopleDemoScene();

}  // namespace content::people
