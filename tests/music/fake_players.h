/*
 * Replaces three kinds of media player with objects that play nothing and keep their state in a
 * FakePlayerWorld the test owns. Calls on a player append short texts to the world's log, and
 * queries read back whatever the world holds at that moment, so a test can change the answers
 * while a player is in use. Players keep a reference to the world and write to it when destroyed,
 * so it must outlive them.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/audio/players.h"

// Stand-ins for the platform's players. Each records what the music asks of it in one shared
// log and answers with the state the test sets.
struct FakePlayerWorld {
  std::vector<std::string> log;
  // MCI
  audio::TMPModes mciMode = audio::TMPModes::mpNotReady;
  std::int64_t mciPosition = 0;
  std::int64_t mciLength = 1000;
  bool mciOpenFails = false;
  // Windows Media Player: Duration, CurrentPosition, properties 1068 and 1061
  double wmpDuration = 0, wmpPosition = 0;
  std::int32_t wmp1068 = 1, wmp1061 = 1;
  bool wmpMissing = false;
  // RealAudio: position, play state, length
  std::int32_t realPosition = 0, realState = 2, realLength = 0;
  bool realMissing = false;
  // Raised by each player's constructor and lowered by its destructor, so 0 after a test means
  // none leaked.
  int alive = 0;  // players not yet freed
};

// The only fake that changes its own state: Open, Play, Stop and Close set mciMode. Playback never
// finishes by itself; the test has to change the mode or position.
class FakeMci : public audio::TMediaPlayer {
 public:
  explicit FakeMci(FakePlayerWorld& world) : w_(world) { ++w_.alive; }
  ~FakeMci() override {
    w_.log.push_back("mci free");
    --w_.alive;
  }
  // Not logged here; the name shows up in the log when Play is called.
  void SetFileName(const std::string& name) override { name_ = name; }
  void Open() override {
    // Throws before the mode changes, so a failed open leaves mciMode as it was.
    if (w_.mciOpenFails) throw audio::PlayerError("cannot open");
    w_.mciMode = audio::TMPModes::mpStopped;
  }
  void Play() override {
    w_.log.push_back("mci " + name_);
    w_.mciMode = audio::TMPModes::mpPlaying;
    w_.mciPosition = 0;
  }
  void Stop() override {
    w_.log.push_back("mci stop");
    w_.mciMode = audio::TMPModes::mpStopped;
  }
  void Close() override { w_.mciMode = audio::TMPModes::mpNotReady; }
  audio::TMPModes Mode() override { return w_.mciMode; }
  std::int64_t Position() override { return w_.mciPosition; }
  std::int64_t Length() override { return w_.mciLength; }

 private:
  FakePlayerWorld& w_;
  std::string name_;
};

class FakeWmp : public audio::TMediaPlayer2 {
 public:
  explicit FakeWmp(FakePlayerWorld& world) : w_(world) { ++w_.alive; }
  ~FakeWmp() override {
    w_.log.push_back("wmp free");
    --w_.alive;
  }
  void SetShowControls(bool show) override {
    // Only a request to show the controls is logged; hiding them leaves no trace.
    if (show) w_.log.push_back("wmp shows controls");
  }
  void Open(const std::string& url) override { w_.log.push_back("wmp " + url); }
  double Duration() override { return w_.wmpDuration; }
  double CurrentPosition() override { return w_.wmpPosition; }
  std::int32_t Property1068() override { return w_.wmp1068; }
  std::int32_t Property1061() override { return w_.wmp1061; }

 private:
  FakePlayerWorld& w_;
};

class FakeReal : public audio::TRealAudio {
 public:
  explicit FakeReal(FakePlayerWorld& world) : w_(world) { ++w_.alive; }
  ~FakeReal() override {
    w_.log.push_back("real free");
    --w_.alive;
  }
  void SetAutoGotoURL(bool value) override {
    if (value) w_.log.push_back("real goes to URLs");
  }
  void SetSource(const std::string& url) override { source_ = url; }
  // Logs the source set last and leaves realState alone, so the play state stays what the test
  // chose.
  void DoPlay() override { w_.log.push_back("real " + source_); }
  std::int32_t GetPosition() override { return w_.realPosition; }
  std::int32_t GetPlayState() override { return w_.realState; }
  std::int32_t GetLength() override { return w_.realLength; }

 private:
  FakePlayerWorld& w_;
  std::string source_;
};
