#pragma once
// Registers what the core framework needs at start-up. Called once from the content registration.
void RegisterCore();
