// The media module: FFmpeg behind PlatMediaDecoder, built as a shared object of its own and
// opened at run time (MediaLoader.cpp), so that the game links no FFmpeg library.
// libavformat demuxes, libavcodec decodes, libswresample converts audio to the caller's format
// and libswscale scales movie pictures into the display's.
#include "Platform/MediaModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "Platform/Audio.h"

// State of one open file. The stages run from format (packets) through codec (frames) and swr
// (caller's format) to pending, and ReadAudio empties pending. Everything held by pointer is owned
// here and released by Close.
struct PlatMediaDecoder {
    AVFormatContext* format = nullptr;
    // Stays null when the file has no audio that can be played; HasAudio tests just this, and the
    // calls below refuse to work without it.
    AVCodecContext* codec = nullptr;
    int stream = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* swr = nullptr;
    // The output format swr was built for, compared on each read so that the resampler is rebuilt
    // only when the caller asks for another one.
    int32_t swrRate = 0;
    int32_t swrChannels = 0;
    std::vector<int16_t> pending;  // converted, not yet handed out
    size_t pendingPos = 0;         // in samples
    bool readEnd = false;          // no more packets
    bool decodeEnd = false;        // decoder drained
    int64_t seekTarget = -1;       // microseconds; samples before it are dropped
};

namespace {

void QuietLog() {
    static bool done = false;
    if (!done) av_log_set_level(AV_LOG_ERROR);
    done = true;
}

// Audio whose rate or channel count no sound device plays is not opened: converting it costs
// seconds of work for a few bytes of file. One line per file says so.
constexpr int MAX_AUDIO_CHANNELS = 8;

// Both ends of the ranges are allowed. It needs an opened codec, since it reads the rate and
// channel count found there; Open treats a false as a file without audio.
bool PlayableAudio(const AVCodecContext* codec, const std::string& path) {
    const int rate = codec->sample_rate;
    const int channels = codec->ch_layout.nb_channels;
    if (rate >= int(PLAT_SOUND_MIN_RATE) && rate <= int(PLAT_SOUND_MAX_RATE) && channels >= 1 &&
        channels <= MAX_AUDIO_CHANNELS)
        return true;
    // The set is shared by every decoder in the process, so it has a lock. insert reports true
    // just the first time a path is added, which keeps the message to one per path.
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (reported.insert(path).second) {
        std::fprintf(stderr, "Tavrenix: %s: audio of %d Hz in %d channels is not played (%u..%u Hz, 1..%d channels)\n",
                     path.c_str(), rate, channels, PLAT_SOUND_MIN_RATE, PLAT_SOUND_MAX_RATE, MAX_AUDIO_CHANNELS);
    }
    return false;
}

// Makes d->swr convert from the codec's format to 16-bit interleaved output at this rate and
// channel count. An existing resampler is kept while both match, because it holds samples between
// calls.
bool EnsureResampler(PlatMediaDecoder* d, int32_t rate, int32_t channels) {
    if (d->swr && d->swrRate == rate && d->swrChannels == channels) return true;
    swr_free(&d->swr);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    AVChannelLayout inLayout;
    // Some files give a channel count without saying which speaker each channel is for. The
    // resampler needs a real layout, so the default one for that count is taken, with mono as the
    // least.
    if (d->codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || d->codec->ch_layout.nb_channels == 0)
        av_channel_layout_default(&inLayout, std::max(d->codec->ch_layout.nb_channels, 1));
    else
        av_channel_layout_copy(&inLayout, &d->codec->ch_layout);
    int err = swr_alloc_set_opts2(&d->swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout, d->codec->sample_fmt,
                                  d->codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (err < 0 || swr_init(d->swr) < 0) {
        // The pointer must go back to null here: a half-built resampler left in place could pass
        // the test at the top on a later call.
        swr_free(&d->swr);
        return false;
    }
    d->swrRate = rate;
    d->swrChannels = channels;
    return true;
}

// Converts one decoded frame (or, with null, what the resampler still holds) into pending.
bool Convert(PlatMediaDecoder* d, const AVFrame* frame) {
    int inSamples = frame ? frame->nb_samples : 0;
    int skip = 0;
    // After a seek the demuxer usually lands before the wanted time, so the leading samples are
    // cut. With a target of 1000000 us and a 1024-sample frame starting at 990000 us at 44100 Hz,
    // skip is 441 and 583 samples are converted.
    if (frame && d->seekTarget >= 0) {
        int64_t pts = frame->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE) {
            AVRational tb = d->format->streams[d->stream]->time_base;
            int64_t startUs = av_rescale_q(pts, tb, AVRational{1, 1000000});
            if (startUs < d->seekTarget)
                skip = int(std::min<int64_t>(av_rescale(d->seekTarget - startUs, d->codec->sample_rate, 1000000),
                                             inSamples));
        }
        // The target is dropped once a frame reaches it, or has no timestamp to compare. A frame
        // lying wholly before it gives skip == inSamples and leaves the target set for the next
        // frame.
        if (skip < inSamples) d->seekTarget = -1;
    }
    // This is an upper bound that also counts samples the resampler still holds. pending is grown
    // to it first, then trimmed to the count really written.
    int outMax = swr_get_out_samples(d->swr, inSamples - skip);
    if (outMax < 0) return false;
    if (outMax == 0) return true;
    size_t old = d->pending.size();
    d->pending.resize(old + size_t(outMax) * size_t(d->swrChannels));
    auto* outPtr = reinterpret_cast<uint8_t*>(d->pending.data() + old);
    std::vector<const uint8_t*> in;
    if (frame) {
        // Planar audio has one buffer per channel, interleaved audio a single one for all. The
        // skip offset follows from that: 441 skipped samples of interleaved 16-bit stereo are 441
        // * 2 * 2 = 1764 bytes, while in a planar buffer a step covers one channel only.
        int planes = av_sample_fmt_is_planar(AVSampleFormat(frame->format)) ? frame->ch_layout.nb_channels : 1;
        int bytes = av_get_bytes_per_sample(AVSampleFormat(frame->format));
        int perPlane = av_sample_fmt_is_planar(AVSampleFormat(frame->format)) ? 1 : frame->ch_layout.nb_channels;
        for (int p = 0; p < planes; ++p) in.push_back(frame->extended_data[p] + size_t(skip) * bytes * perPlane);
    }
    // A null input tells the resampler to give out its delayed tail, which is how the last samples
    // of a stream are reached.
    int n = swr_convert(d->swr, &outPtr, outMax, frame ? in.data() : nullptr, inSamples - skip);
    if (n < 0) {
        d->pending.resize(old);
        return false;
    }
    d->pending.resize(old + size_t(n) * size_t(d->swrChannels));
    return true;
}

// Decodes until more converted samples are pending or the stream has ended; false on an error.
bool DecodeMore(PlatMediaDecoder* d) {
    while (!d->decodeEnd) {
        int r = avcodec_receive_frame(d->codec, d->frame);
        if (r == 0) {
            bool ok = Convert(d, d->frame);
            av_frame_unref(d->frame);
            if (!ok) return false;
            // A frame may yield nothing, either because it lies before the seek target or because
            // the resampler is still filling, and then the loop goes on to the next.
            if (d->pending.size() > d->pendingPos) return true;
            continue;
        }
        if (r == AVERROR_EOF) {
            // The codec is drained, so the resampler's tail is the last audio there is. ReadAudio
            // hands out pending before it looks at decodeEnd, so this tail is still delivered.
            d->decodeEnd = true;
            return Convert(d, nullptr);
        }
        if (r != AVERROR(EAGAIN)) return false;
        // The null packet starts the drain: the codec then gives out the frames it held back and
        // finally reports AVERROR_EOF.
        if (d->readEnd) {
            if (avcodec_send_packet(d->codec, nullptr) < 0) d->decodeEnd = true;
            continue;
        }
        r = av_read_frame(d->format, d->packet);
        // Any read failure counts as the end of the file, so a truncated file still plays up to
        // the point where it breaks off.
        if (r < 0) {
            d->readEnd = true;
            continue;
        }
        if (d->packet->stream_index == d->stream) {
            // A damaged packet is skipped, as players do.
            avcodec_send_packet(d->codec, d->packet);
        }
        // Each packet read must be released, including those of other streams, which are simply
        // passed over.
        av_packet_unref(d->packet);
    }
    return true;
}

// Declared ahead because Open cleans up with Close, and AudioDuration counts with SeekAudio and
// ReadAudio.
void Close(PlatMediaDecoder* d);
bool SeekAudio(PlatMediaDecoder* d, int64_t microseconds);
int32_t ReadAudio(PlatMediaDecoder* d, int16_t* out, int32_t maxFrames, int32_t rate, int32_t channels);

// Returns null only when the container cannot be opened or probed, or memory runs out. A file
// without playable audio still gives a decoder, for which HasAudio is false.
PlatMediaDecoder* Open(const char* path) {
    QuietLog();
    auto* d = new PlatMediaDecoder;
    // On failure avformat_open_input has already freed the context and set it to null, so only the
    // struct is left to delete.
    if (path == nullptr || avformat_open_input(&d->format, path, nullptr, nullptr) < 0) {
        delete d;
        return nullptr;
    }
    if (avformat_find_stream_info(d->format, nullptr) < 0) {
        Close(d);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (d->stream >= 0 && codec) {
        d->codec = avcodec_alloc_context3(codec);
        if (!d->codec || avcodec_parameters_to_context(d->codec, d->format->streams[d->stream]->codecpar) < 0 ||
            avcodec_open2(d->codec, codec, nullptr) < 0 || !PlayableAudio(d->codec, path)) {
            // Freeing also sets d->codec to null, which marks the decoder as having no audio.
            avcodec_free_context(&d->codec);
            d->stream = -1;
        }
    } else {
        d->stream = -1;
    }
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->packet || !d->frame) {
        Close(d);
        return nullptr;
    }
    return d;
}

// Also used on a partly built decoder: FFmpeg's free functions accept members that are still null.
// The codec and the streams' container are released before the struct that points to them.
void Close(PlatMediaDecoder* d) {
    if (!d) return;
    swr_free(&d->swr);
    av_frame_free(&d->frame);
    av_packet_free(&d->packet);
    avcodec_free_context(&d->codec);
    avformat_close_input(&d->format);
    delete d;
}

bool HasAudio(const PlatMediaDecoder* d) { return d && d->codec; }

// Prefers the stream's own duration, then the container's, and decodes the whole stream only when
// neither is stated. That last way is slow and leaves the read position at the start, whatever it
// was before.
int64_t AudioDuration(PlatMediaDecoder* d) {
    if (!HasAudio(d)) return -1;
    AVStream* s = d->format->streams[d->stream];
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        return av_rescale_q(s->duration, s->time_base, AVRational{1, 1000000});
    if (d->format->duration != AV_NOPTS_VALUE && d->format->duration > 0)
        return av_rescale(d->format->duration, 1000000, AV_TIME_BASE);
    // No stated duration: count the samples, then start over.
    int rate = d->codec->sample_rate > 0 ? d->codec->sample_rate : 44100;
    // Room for 4096 stereo frames, which is 8192 samples. Counting is done at the codec's own
    // rate, so 88200 frames at 44100 Hz come out as 2000000 us.
    std::vector<int16_t> scratch(size_t(4096) * 2);
    int64_t frames = 0;
    if (!SeekAudio(d, 0)) return -1;
    for (;;) {
        int32_t n = ReadAudio(d, scratch.data(), 4096, rate, 2);
        if (n < 0) return -1;
        if (n == 0) break;
        frames += n;
    }
    SeekAudio(d, 0);
    return frames > 0 ? av_rescale(frames, 1000000, rate) : -1;
}

// The time counts from the start of the audio, and negative times mean the start. If neither seek
// works it returns false before the codec, pending or the end flags are touched.
bool SeekAudio(PlatMediaDecoder* d, int64_t microseconds) {
    if (!HasAudio(d)) return false;
    microseconds = std::max<int64_t>(microseconds, 0);
    AVStream* s = d->format->streams[d->stream];
    int64_t ts = av_rescale_q(microseconds, AVRational{1, 1000000}, s->time_base);
    // Streams need not begin at timestamp 0. With a time base of 1/1000 and a start_time of 500, a
    // seek to 2 s looks for timestamp 2500, and seekTarget below becomes 2500000 us.
    if (s->start_time != AV_NOPTS_VALUE) ts += s->start_time;
    // The seek must land at or before the time, never after it, because Convert can drop early
    // samples but cannot supply missing ones. The second call asks for the same with an open lower
    // limit.
    if (av_seek_frame(d->format, d->stream, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(d->format, d->stream, INT64_MIN, ts, ts, 0) < 0)
        return false;
    // Everything decoded from the old position must go: the codec's frames, the resampler's
    // delayed samples and pending. The flush also lets a codec that was drained to its end accept
    // packets again.
    avcodec_flush_buffers(d->codec);
    if (d->swr) swr_init(d->swr);
    d->pending.clear();
    d->pendingPos = 0;
    d->readEnd = d->decodeEnd = false;
    d->seekTarget = microseconds + (s->start_time != AV_NOPTS_VALUE
                                        ? av_rescale_q(s->start_time, s->time_base, AVRational{1, 1000000})
                                        : 0);
    // From the very start there is nothing to cut, so all that the decoder yields is kept.
    if (microseconds == 0) d->seekTarget = -1;
    return true;
}

// Fills out as far as it can, with maxFrames counted per channel set: out must hold maxFrames *
// channels samples. Fewer frames than asked for come back only at the end of the stream or after
// an error.
int32_t ReadAudio(PlatMediaDecoder* d, int16_t* out, int32_t maxFrames, int32_t rate, int32_t channels) {
    if (!HasAudio(d) || !out || maxFrames <= 0 || rate <= 0 || channels <= 0) return -1;
    if (!EnsureResampler(d, rate, channels)) return -1;
    int32_t done = 0;
    while (done < maxFrames) {
        size_t available = (d->pending.size() - d->pendingPos) / size_t(channels);
        if (available == 0) {
            d->pending.clear();
            d->pendingPos = 0;
            if (d->decodeEnd) break;
            // Frames already copied are returned before the error is; a caller sees -1 only when
            // this call has delivered nothing.
            if (!DecodeMore(d)) return done > 0 ? done : -1;
            continue;
        }
        size_t n = std::min<size_t>(available, size_t(maxFrames - done));
        std::memcpy(out + size_t(done) * channels, d->pending.data() + d->pendingPos, n * channels * sizeof(int16_t));
        // pendingPos counts single samples, not frames, hence the factor: 1000 stereo frames move
        // it by 2000.
        d->pendingPos += n * size_t(channels);
        done += int32_t(n);
    }
    return done;
}

}  // namespace

// The video counterpart of the decoder above, with its own container and codec, so it reads
// independently of any audio decoder open on the same file. It owns all its pointers until
// CloseVideo.
struct PlatMediaVideo {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* sws = nullptr;
    bool readEnd = false;
};

namespace {

void CloseVideo(PlatMediaVideo* v) {
    if (!v) return;
    sws_freeContext(v->sws);
    av_frame_free(&v->frame);
    av_packet_free(&v->packet);
    avcodec_free_context(&v->codec);
    avformat_close_input(&v->format);
    delete v;
}

// Unlike Open, a file without a decodable stream of the wanted kind is a failure here. info may be
// null; it is cleared first, so it holds zeros after any failure.
PlatMediaVideo* OpenVideo(const char* path, PlatMediaVideoInfo* info) {
    QuietLog();
    if (info) *info = {};
    auto* v = new PlatMediaVideo;
    // No format is forced: the container is told by the file's content, whatever its name.
    if (path == nullptr || avformat_open_input(&v->format, path, nullptr, nullptr) < 0) {
        delete v;
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    if (avformat_find_stream_info(v->format, nullptr) < 0 ||
        (v->stream = av_find_best_stream(v->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)) < 0 || !codec) {
        CloseVideo(v);
        return nullptr;
    }
    v->codec = avcodec_alloc_context3(codec);
    v->packet = av_packet_alloc();
    v->frame = av_frame_alloc();
    // One test covers all three allocations and the codec's opening, since CloseVideo copes with
    // whichever of them are missing.
    if (!v->codec || !v->packet || !v->frame ||
        avcodec_parameters_to_context(v->codec, v->format->streams[v->stream]->codecpar) < 0 ||
        avcodec_open2(v->codec, codec, nullptr) < 0) {
        CloseVideo(v);
        return nullptr;
    }
    if (info) {
        const AVStream* s = v->format->streams[v->stream];
        info->width = v->codec->width;
        info->height = v->codec->height;
        // The average rate is preferred, and the container's base rate stands in when there is
        // none. A rate of 30000/1001 is reported as about 29.97, and an unusable one as 0.
        const AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
        info->frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
            info->duration = av_rescale_q(s->duration, s->time_base, AVRational{1, 1000000});
        else if (v->format->duration != AV_NOPTS_VALUE && v->format->duration > 0)
            info->duration = av_rescale(v->format->duration, 1000000, AV_TIME_BASE);
    }
    return v;
}

// Any value other than the two named cases gives RGB565. All three layouts are little-endian, two
// bytes a pixel.
AVPixelFormat PixelFormat(int32_t format) {
    switch (format) {
    case PLAT_MEDIA_RGB555:
        return AV_PIX_FMT_RGB555LE;
    case PLAT_MEDIA_BGR565:
        return AV_PIX_FMT_BGR565LE;
    default:
        return AV_PIX_FMT_RGB565LE;
    }
}

// Decodes until a picture is ready: 1 with it in v->frame, 0 at the end, -1 on an error.
int32_t NextFrame(PlatMediaVideo* v) {
    for (;;) {
        int r = avcodec_receive_frame(v->codec, v->frame);
        if (r == 0) return 1;
        if (r == AVERROR_EOF) return 0;
        if (r != AVERROR(EAGAIN)) return -1;
        if (v->readEnd) {
            if (avcodec_send_packet(v->codec, nullptr) < 0) return 0;
            continue;
        }
        if (av_read_frame(v->format, v->packet) < 0) {
            v->readEnd = true;
            continue;
        }
        if (v->packet->stream_index == v->stream) avcodec_send_packet(v->codec, v->packet);  // damaged: skipped
        av_packet_unref(v->packet);
    }
}

int32_t ReadVideo(PlatMediaVideo* v, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t format,
                  int64_t* pts) {
    // A row takes two bytes a pixel, so a 640-pixel picture needs a pitch of at least 1280; a
    // larger pitch leaves the bytes beyond the row as padding.
    if (!v || !pixels || width <= 0 || height <= 0 || pitch < width * 2) return -1;
    const int32_t got = NextFrame(v);
    if (got != 1) return got;
    AVFrame* f = v->frame;
    if (f->width <= 0 || f->height <= 0 || f->format < 0) {
        av_frame_unref(f);
        return -1;
    }
    // A picture whose size changes midway gets a scaler of its own size.
    v->sws = sws_getCachedContext(v->sws, f->width, f->height, AVPixelFormat(f->format), width, height,
                                  PixelFormat(format), SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!v->sws) {
        av_frame_unref(f);
        return -1;
    }
    // The 16-bit formats are packed, so only the first plane and stride are used.
    uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
    int strides[4] = {pitch, 0, 0, 0};
    const int rows = sws_scale(v->sws, f->data, f->linesize, 0, f->height, planes, strides);
    if (pts) {
        const int64_t t = f->best_effort_timestamp;
        const AVStream* s = v->format->streams[v->stream];
        // Times are given from the stream's start. At a time base of 1/90000, a start of 90000 and
        // a picture at 93000 leave 3000 ticks, or 33333 us. A picture without a timestamp gets -1.
        int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
        *pts = t == AV_NOPTS_VALUE ? -1 : av_rescale_q(t - start, s->time_base, AVRational{1, 1000000});
    }
    av_frame_unref(f);
    return rows == height ? 1 : -1;
}

// Sends one frame (null: the flush) and writes what the encoder gives back.
bool Encode(AVFormatContext* out, AVCodecContext* codec, AVStream* stream, AVFrame* frame, AVPacket* packet) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    for (;;) {
        int r = avcodec_receive_packet(codec, packet);
        // Both codes mean there is nothing more to fetch for now: the encoder wants another frame,
        // or it has been fully drained.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        // The muxer may choose another time base than the encoder's when the header is written.
        // Picture 3 at 1/25 becomes 120 at 1/1000.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The write takes over the packet's data and leaves the packet blank, so the same one
        // serves the next round.
        if (av_interleaved_write_frame(out, packet) < 0) return false;
    }
}

// Only allocates the context and adds a stream to out, which owns that stream. The caller still
// has to set the format fields, call avcodec_open2 and free the context.
AVCodecContext* OpenEncoder(const char* name, AVFormatContext* out, AVStream** stream) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) return nullptr;
    *stream = avformat_new_stream(out, nullptr);
    AVCodecContext* c = *stream ? avcodec_alloc_context3(codec) : nullptr;
    return c;
}

// Every step runs only while ok holds, so the first failure falls through to the shared cleanup at
// the end. Zero pictures are accepted, and audioMs of 0 or less leaves out the audio stream.
bool WriteMovie(const PlatMediaMovieSpec* movie) {
    if (!movie || !movie->path || movie->width <= 0 || movie->height <= 0 || movie->pictures < 0 || movie->rate <= 0 ||
        !movie->pixel)
        return false;
    QuietLog();
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "matroska", movie->path) < 0) return false;
    AVStream* vs = nullptr;
    AVStream* as = nullptr;
    AVCodecContext* v = OpenEncoder("ffv1", out, &vs);
    AVCodecContext* a = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = v && frame && packet;
    if (ok) {
        v->width = movie->width;
        v->height = movie->height;
        v->pix_fmt = AV_PIX_FMT_BGR0;
        v->time_base = AVRational{1, movie->rate};
        vs->time_base = v->time_base;
        // Must be set before the encoder is opened, as it decides whether the codec's setup data
        // goes into the container header. The parameters are copied to the stream after opening,
        // when that data exists.
        if (out->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(v, v->codec, nullptr) >= 0 && avcodec_parameters_from_context(vs->codecpar, v) >= 0;
    }
    if (ok && movie->audioMs > 0) {
        a = OpenEncoder("pcm_s16le", out, &as);
        ok = a != nullptr;
        if (ok) {
            a->sample_rate = 22050;
            a->sample_fmt = AV_SAMPLE_FMT_S16;
            av_channel_layout_default(&a->ch_layout, 1);
            a->time_base = AVRational{1, 22050};
            ok = avcodec_open2(a, a->codec, nullptr) >= 0 && avcodec_parameters_from_context(as->codecpar, a) >= 0;
        }
    }
    // The file is created only after the encoders have opened, so a missing encoder leaves nothing
    // on disk.
    ok = ok && avio_open(&out->pb, movie->path, AVIO_FLAG_WRITE) >= 0;
    // Remembered apart from ok, which may turn false later while the file still has to be closed.
    const bool opened = ok;
    ok = ok && avformat_write_header(out, nullptr) >= 0;
    for (int32_t p = 0; ok && p < movie->pictures; ++p) {
        // Drops the frame's hold on the last buffer and resets its fields, so each picture gets a
        // buffer of its own even if the encoder still keeps the previous one.
        av_frame_unref(frame);
        frame->format = v->pix_fmt;
        frame->width = v->width;
        frame->height = v->height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        for (int32_t y = 0; ok && y < movie->height; ++y) {
            // Rows are found through linesize, which may be larger than width * 4 because of
            // alignment.
            uint8_t* row = frame->data[0] + size_t(y) * size_t(frame->linesize[0]);
            for (int32_t x = 0; x < movie->width; ++x) {
                const uint32_t rgb = movie->pixel(movie->user, p, x, y);
                // BGR0 stores blue first: 0x123456 is written as the bytes 56, 34, 12 and 00 in
                // hexadecimal.
                row[x * 4 + 0] = uint8_t(rgb);
                row[x * 4 + 1] = uint8_t(rgb >> 8);
                row[x * 4 + 2] = uint8_t(rgb >> 16);
                row[x * 4 + 3] = 0;
            }
        }
        frame->pts = p;
        ok = ok && Encode(out, v, vs, frame, packet);
    }
    ok = ok && Encode(out, v, vs, nullptr, packet);
    if (ok && a) {
        // The product is taken in 64 bits because it passes the 32-bit range beyond 97391 ms. For
        // 500 ms the total is 11025 samples, written as ten chunks of 1024 and a last one of 785.
        const int32_t total = int32_t(int64_t(movie->audioMs) * 22050 / 1000);
        // An encoder without a fixed frame size reports 0, and then any chunk length will do.
        const int32_t chunk = a->frame_size > 0 ? a->frame_size : 1024;
        for (int32_t done = 0; ok && done < total; done += chunk) {
            av_frame_unref(frame);
            frame->format = AV_SAMPLE_FMT_S16;
            frame->nb_samples = std::min(chunk, total - done);
            frame->sample_rate = 22050;
            av_channel_layout_default(&frame->ch_layout, 1);
            ok = av_frame_get_buffer(frame, 0) >= 0;
            auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
            for (int32_t i = 0; ok && i < frame->nb_samples; ++i)
                samples[i] = int16_t(((done + i) / 25) % 2 ? 2000 : -2000);  // a quiet 441 Hz square
            // The audio time base is 1/22050, so the timestamp is simply the number of samples
            // before this chunk.
            frame->pts = done;
            ok = ok && Encode(out, a, as, frame, packet);
        }
        ok = ok && Encode(out, a, as, nullptr, packet);
    }
    // The trailer comes after both encoders are flushed and before the file is closed, since it
    // finishes the container.
    ok = ok && av_write_trailer(out) >= 0;
    if (opened) avio_closep(&out->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&v);
    avcodec_free_context(&a);
    avformat_free_context(out);
    return ok;
}

// The entries are given by position, so their order must match PlatMediaModule exactly. The loader
// checks the first two, version and size, before it uses any function.
const PlatMediaModule kModule = {
    PLAT_MEDIA_MODULE_VERSION, sizeof(PlatMediaModule), Open, Close, HasAudio, AudioDuration, SeekAudio, ReadAudio,
    OpenVideo, CloseVideo, ReadVideo, WriteMovie,
};

}  // namespace

// C linkage keeps the name unmangled, so dlsym can find it by the text in PLAT_MEDIA_MODULE_ENTRY;
// the two must change together. The table is static and stays valid while the module is loaded.
extern "C" __attribute__((visibility("default"))) const PlatMediaModule* TavrenixMediaModule() { return &kModule; }
