#pragma once
// The one player model of the process, its save file "datagame" in the data directory, and
// the start-up load. A save is handed to the save writer, which replaces the file atomically off
// the frame thread, so a crash while saving leaves the whole old file or the whole new one. A
// file that cannot be used is moved aside as "datagame.bad.<time>" (the newest five are kept)
// and the game goes on with a new model.
#include <optional>
#include <string>
#include <string_view>

#include "persistence/DataGameModel.h"

namespace persistence {

class DataGameSave {
 public:
  static constexpr const char* DATA_LOCAL_NAME = "datagame";
  static constexpr int TOKEN_LENGTH = 20;
  static constexpr std::string_view TOKEN_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()_+";

  // Empty until the first CheckInit; assignments replace the model in place, so its address
  // stays the same for the life of the process.
  inline static std::optional<DataGameModel> data;
  inline static bool isInitLocal = false;

  // The first call loads or creates the model and applies its sound setting to the music,
  // effect and interface volumes; later calls do nothing.
  static void CheckInit();
  static void LoadLocalProfileOrCreateNewIfNotExist();
  static void LoadLocalUserData();
  // Stamps lastLogin and hands the file to the save writer (a failed write is logged and keeps
  // the old file). engine::SaveWriter::Wait makes sure it is on disk.
  static void SaveToLocal();
  // Raises the best score to `score` when it is higher, and saves it.
  static void KeepBestScore(int score);
  static std::string GetJson();
  static std::string GetLocalFilePath(const std::string& fileName);
  // A fresh 20-character token, or "" when the model already has one.
  static std::string GetToken();
  // Starts the player over: a new model (without a token) saved at once, the avatar removed.
  static void ClearData();

  // Forgets the model and the meters (at every reset of the process, once the writer is done).
  static void Forget();

 private:
  static void StartNewModel();
  static void SetAside(const std::string& problem);
};

}  // namespace persistence
