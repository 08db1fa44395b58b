#pragma once
namespace Game::Traffic {

// The traffic's part of start-up: its run summary line.
void RegisterTraffic();

}  // namespace Game::Traffic
