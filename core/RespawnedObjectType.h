/*
 * Kinds of respawned object, with None at -1, below the zero-based kinds.
 */
#pragma once

enum class RespawnedObjectType { None = -1, Entity = 0, Pickup = 1, CollectionItem = 2 };
