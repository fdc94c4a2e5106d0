/*
 * Owns the life of the player model: load or create on first use, save, clear and forget.
 * CheckInit is the gate that SaveToLocal, GetJson and ClearData pass through, so they can be
 * called first. Loading ends in a parsed model or a new one, and saving turns the model into JSON
 * for the save writer.
 */
#include "persistence/DataGameSave.h"

#include <filesystem>

#include "engine/core/ProcessReset.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Files.h"
#include "engine/platform/SaveWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "persistence/DataGameJson.h"
#include "persistence/FileHelper.h"
#include "persistence/LocalDateTime.h"
#include "persistence/MeterRegistry.h"

namespace persistence {

void DataGameSave::CheckInit() {
  if (isInitLocal) return;
  // Set before loading because creating a new model calls SaveToLocal, which calls CheckInit
  // again; set later, the two would recurse without end.
  isInitLocal = true;
  LoadLocalProfileOrCreateNewIfNotExist();
  float volume = static_cast<float>(data->soundVolume);
  for (auto channel : {engine::AudioChannel::Music, engine::AudioChannel::Effect, engine::AudioChannel::Interface})
    engine::Audio::SetVolume(channel, volume);
}

void DataGameSave::LoadLocalProfileOrCreateNewIfNotExist() {
  if (engine::Files::Exists(GetLocalFilePath(DATA_LOCAL_NAME))) {
    LoadLocalUserData();
    return;
  }
  StartNewModel();
  SaveToLocal();
}

void DataGameSave::LoadLocalUserData() {
  std::string path = GetLocalFilePath(DATA_LOCAL_NAME);
  auto text = FileHelper::LoadFileWithPassword(path, "", true);
  if (!text) {
    // The file is there but could not be read; the log holds the reason.
    SetAside("it cannot be read");
    return;
  }
  // An empty file has nothing worth keeping, so it is not moved aside. The new model reaches the
  // disk with the next save.
  if (text->empty()) {
    engine::Log::Warning("save file \"{}\" is empty; starting a new game", DATA_LOCAL_NAME);
    StartNewModel();
    return;
  }
  std::string problem;
  auto model = DataGameJson::Read(*text, problem);
  if (!model) {
    SetAside(problem);
    return;
  }
  data = std::move(*model);
}

// Moves the file away before the new model can be saved, so a later save cannot overwrite the
// player's old data.
void DataGameSave::SetAside(const std::string& problem) {
  std::string aside = engine::Files::KeepAside(GetLocalFilePath(DATA_LOCAL_NAME), LocalDateTime::FileStamp());
  engine::Log::Error("save file \"{}\" is unusable ({}); kept as \"{}\", starting a new game", DATA_LOCAL_NAME,
                     problem, std::filesystem::path(aside).filename().string());
  StartNewModel();
}

void DataGameSave::StartNewModel() {
  // The model is replaced first: GetToken looks at the current one and would return "" if an old
  // token were still there.
  data = DataGameModel();
  data->playFabToken = GetToken();
}

void DataGameSave::KeepBestScore(int score) {
  // Does not load the model itself: before the first CheckInit the score is ignored. An equal
  // score causes no save.
  if (!data || score <= data->bestScore) return;
  data->bestScore = score;
  SaveToLocal();
}

void DataGameSave::SaveToLocal() {
  CheckInit();
  data->lastLogin = LocalDateTime::Now();
  // An empty password stores the text as it is (FileHelper's rule), so the bytes are the JSON.
  engine::SaveWriter::Write(GetLocalFilePath(DATA_LOCAL_NAME), GetJson());
}

std::string DataGameSave::GetJson() {
  CheckInit();
  return DataGameJson::Write(*data);
}

std::string DataGameSave::GetLocalFilePath(const std::string& fileName) { return FileHelper::GetWritablePath(fileName); }

std::string DataGameSave::GetToken() {
  // An empty stored token counts as none.
  if (data && data->playFabToken && !data->playFabToken->empty()) return "";
  std::string token(TOKEN_LENGTH, ' ');
  for (char& c : token) c = TOKEN_ALPHABET[engine::Random::Range(0, static_cast<int>(TOKEN_ALPHABET.size()))];
  return token;
}

void DataGameSave::ClearData() {
  CheckInit();
  data = DataGameModel();
  engine::SaveWriter::Remove(GetLocalFilePath(DATA_LOCAL_NAME));
  SaveToLocal();
  FileHelper::DeleteFile(GetLocalFilePath("avatar.png"), true);
}

// Clearing isInitLocal makes the next CheckInit load from disk again, which is why pending writes
// must finish first.
void DataGameSave::Forget() {
  // What was handed to the writer reaches the disk before the next game reads it.
  engine::SaveWriter::Wait();
  data.reset();
  isInitLocal = false;
  GemMeters::Clear();
  CashMeters::Clear();
}

namespace {
const engine::ResetAction forget{DataGameSave::Forget};
}  // namespace

}  // namespace persistence
