#pragma once
// The people's demonstration scenes, for quick looks and screenshots: a stretch of street where
// passers-by stand at the kerb and walk the sidewalk, and one is knocked down and gets up again;
// and the same street with a shoot-out, a passer-by shot down and one running away.
namespace content::people {

inline constexpr const char* kPeopleDemoScene = "PeopleDemo";
inline constexpr const char* kFightDemoScene = "FightDemo";

void RegisterPeopleDemoScene();

}  // namespace content::people
