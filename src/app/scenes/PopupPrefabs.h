#pragma once
// The popup templates, registered under their resource paths, and the popup layers a scene
// that opens popups carries.
class PopupPrefabs {
 public:
  static void Register();
  // The tagged layer canvases ("Canvas Popup 1", "Canvas Popup 2", "Canvas Popup 3",
  // "Canvas FX") above a scene's own interface.
  static void AddLayers();
};
