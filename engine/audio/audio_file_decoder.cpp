/*
 * Turns a sound file into an AudioClip of float samples. DecodeAudioFile reads the whole file into
 * memory, then picks a decoder: SDL_mixer when a device is open with native 16-bit samples,
 * otherwise SDL's own WAV loader for .wav files. Both decoders end in FromS16, so both hand it
 * interleaved signed 16-bit samples. A null result means failure, with the reason in error.
 */
#include "engine/audio/audio_file_decoder.h"

#include "engine/data/read_text_file.h"

#include <SDL.h>

#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/audio/backend/mixer_functions.h"
#include "engine/audio/backend/mixer_library.h"
namespace brakmoor {
namespace {

std::shared_ptr<AudioClip> FromS16(const Uint8* bytes, Uint32 length, int frequency, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = frequency;
    clip->channels = channels;
    const auto* samples = reinterpret_cast<const int16_t*>(bytes);
    const size_t count = length / sizeof(int16_t);
    clip->samples.resize(count);
    // Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5, while 32767 ends just below 1.
    for (size_t i = 0; i < count; ++i) clip->samples[i] = static_cast<float>(samples[i]) / 32768.0f;
    return clip;
}

// The stream points into bytes without copying them, so the string must outlive the load that
// reads it.
SDL_RWops* Reader(const std::string& bytes) { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); }

std::shared_ptr<AudioClip> ThroughMixer(const MixerFunctions& mix, const std::string& bytes, int frequency,
                                        int channels, std::string& error) {
    Mix_Chunk* chunk = mix.loadWavRw(Reader(bytes), 1);
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    // SDL_mixer has already converted the chunk to the device's format, so the clip takes the
    // device's rate and channel count, not the file's.
    auto clip = FromS16(chunk->abuf, chunk->alen, frequency, channels);
    mix.freeChunk(chunk);
    return clip;
}

// The open device's SDL_mixer; a device the app asked for but has not opened yet
// opens now, since only SDL_mixer decodes anything but WAV.
MixerLibrary* OpenMixer(bool needed) {
    AudioSystem* audio = AudioSystem::TryInstance();
    if (!audio) return nullptr;
    if (needed && !audio->hasDevice()) audio->OpenRequestedDevice();
    return audio->hasDevice() ? &audio->soundLibrary() : nullptr;
}

std::shared_ptr<AudioClip> ThroughSdl(const std::string& bytes, std::string& error) {
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(Reader(bytes), 1, &wavFormat, &buffer, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    // A clip holds one or two channels, so a file with more is mixed down to stereo.
    const int channels = wavFormat.channels >= 2 ? 2 : 1;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), wavFormat.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for growth: 1000 bytes of 8-bit mono become
    // 2000 bytes at 16 bits.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(convert.len_mult));
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return FromS16(work.data(), static_cast<Uint32>(convert.needed ? convert.len_cvt : convert.len), wavFormat.freq,
                   channels);
}

}  // namespace

std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, std::string& error) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    std::shared_ptr<AudioClip> clip;
    // Read whole first, so that a sound file is bounded and regular like any data file.
    std::string bytes;
    if (ReadDataFile(path, bytes, error) != FileRead::Ok) return nullptr;
    const bool wav = std::filesystem::path(path).extension() == ".wav";
    MixerLibrary* mixer = OpenMixer(!wav);
    // querySpec fills in the format that the next test reads, so it has to come first.
    if (mixer && mixer->call().querySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS) {
        clip = ThroughMixer(mixer->call(), bytes, frequency, channels, error);
    } else if (wav) {
        clip = ThroughSdl(bytes, error);
    } else {
        error = "only WAV files decode while no audio device is open";
    }
    if (clip) clip->name = std::filesystem::path(path).stem().string();
    return clip;
}

}  // namespace brakmoor
