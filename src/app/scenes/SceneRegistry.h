#pragma once
// Registers every scene and object template of the game under its name or resource path.

class SceneRegistry {
 public:
  static void RegisterAll();
};
