// The characters' voices: spoken clips are read aloud by real speech synthesisers. English is
// spoken by Flite with its US English "slt" voice (clearest of the voices tried, by ear and by
// what a speech recogniser makes of them); the other languages by eSpeak NG. Both are called
// under one lock (neither library is safe to call from several threads). Flite gives the same
// samples for the same text whatever it spoke before; eSpeak NG carries a little state from one
// utterance to the next, so the generator speaks every clip in one fixed order (SpeechQueue).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace assetgen {

// The languages the pack speaks, English first. English clips go flat into the pack under their
// own names; every other language into a folder named by its two-letter code ("fr/Thank_You.mp3"),
// where the engine looks first when the game plays in that language.
constexpr int kVoiceLanguages = 7;
struct VoiceLanguage {
    const char* code;    // two letters; the pack's folder for every language but English
    const char* name;    // for the licence notes
    const char* espeak;  // eSpeak NG voice (with a variant), nullptr for Flite's English
};
const std::array<VoiceLanguage, kVoiceLanguages>& voiceLanguages();

// A spoken clip's words in every language, in the order of voiceLanguages(); English is required,
// a language left nullptr has no clip of its own and plays the English one.
using Words = std::array<const char*, kVoiceLanguages>;

// Sample rate every spoken clip is made at.
constexpr int kSpeechRate = 22050;

// Speaks `text` in language `lang` (index into voiceLanguages()) as mono samples at kSpeechRate,
// in -1..1. Returns an empty string on success, else what went wrong.
std::string speak(int lang, const std::string& text, std::vector<float>& out);

// What the licence notes say about the voices.
std::string voiceCredits();

// Releases the synthesisers; call once, after the last speak().
void shutdownSpeech();

}  // namespace assetgen
