// Recording a live game.
#include "shell/Recorder.h"

#include "shell/GameFolders.h"

#include "engine/Errors.h"
#include "engine/Input.h"
#include "options/Options.h"

#include <cerrno>

namespace {

// The input states' names as a script writes them.
std::string StateName(int state) {
    switch (state) {
    case isUp:
        return "up";
    case isDown:
        return "down";
    case isLeft:
        return "left";
    case isRight:
        return "right";
    default:
        // Appended, not "b" + text: GCC 12 warns falsely about that form (-Wrestrict).
        std::string name = "b";
        name += std::to_string(state - isButton1 + 1);
        return name;
    }
}

} // namespace

std::vector<uint8_t> TRecordingFileSystem::ReadFile(const std::string& path) {
    const std::string resolved = Resolve(path);
    const bool watched = !Watched.empty() && resolved.rfind(Watched + "System/", 0) == 0;
    if (!watched)
        return TFileSystem::ReadFile(path);
    TRead read;
    read.Name = resolved.substr(Watched.size());
    try {
        std::vector<uint8_t> bytes = TFileSystem::ReadFile(path);
        read.Found = true;
        read.Content.assign(bytes.begin(), bytes.end());
        FReads.push_back(std::move(read));
        return bytes;
    } catch (const EInOutError&) {
        // Missing (or unreadable) as the game saw it: the replay finds no file there either.
        FReads.push_back(std::move(read));
        throw;
    }
}

TRecordingPlatform::TRecordingPlatform(TPlatform& inner) : TForwardingPlatform(inner) {
    FFiles.Watched = FolderOf(inner.ExecutablePath());
}

void TRecordingPlatform::SoundStarted(const std::string& list, const std::string& item) {
    if (KeepEvents)
        Sounds.push_back(list + "/" + item);
    Inner.SoundStarted(list, item);
}

void TRecordingPlatform::ShowMessageBox(const std::string& caption, const std::string& text) {
    if (KeepEvents)
        Boxes.push_back(text);
    Inner.ShowMessageBox(caption, text);
}

TRecorder::TRecorder(TProgram& program, TRecordingPlatform& platform, std::FILE* script,
                     std::FILE* dump)
    : FProgram(program), FPlatform(platform), FScript(script), FDump(dump),
      FExeDir(platform.FFiles.Watched) {
    if (FDump)
        FDumper = std::make_unique<TReplayDump>(*this);
    FPlatform.KeepEvents = FDump != nullptr;
    Write("recording " + std::to_string(RecordingVersion));
    Write("# A game of Bouncero as it was played: replay it with bouncero-replay, watch it "
          "with bouncero --play.");
    for (const std::string& name : DialogEditNames())
        FEdits[name] = FProgram.Control->EditText(name);
    FProgram.Control->OnAction = [this](const std::string& action, const std::string& edit,
                                        bool done) { DialogAction(action, edit, done); };
    FProgram.Observe(*this);
}

TRecorder::~TRecorder() {
    FProgram.StopObserving();
    if (FProgram.Control)
        FProgram.Control->OnAction = nullptr;
    std::fflush(FScript);
    if (FDump)
        std::fflush(FDump);
}

std::string TRecorder::RealPath(const std::string& relative) const {
    TFileSystem& files = FPlatform.FFiles;
    return files.RealPaths(files.Resolve(FExeDir + relative)).front();
}

int TRecorder::Write(const std::string& line) {
    std::fputs(line.c_str(), FScript);
    std::fputc('\n', FScript);
    std::fflush(FScript);
    return ++FLines;
}

void TRecorder::WriteDump(int line, const std::string& command, int ran) {
    if (!FDumper)
        return;
    const std::string text = FDumper->Line(line, command, ran);
    std::fputs(text.c_str(), FDump);
    std::fputc('\n', FDump);
    std::fflush(FDump);
}

void TRecorder::WriteReads() {
    for (const TRecordingFileSystem::TRead& read : FPlatform.FFiles.TakeReads()) {
        auto known = FReadContent.find(read.Name);
        if (read.Found) {
            if (known != FReadContent.end() && known->second == read.Content)
                continue;
            Write("file " + read.Name + " " + EscapeFileText(read.Content));
            FReadContent[read.Name] = read.Content;
        } else {
            Write("nofile " + read.Name);
            FReadContent.erase(read.Name);
        }
    }
}

void TRecorder::WriteStates() {
    const TDXInput& input = FProgram.Game->DXInput;
    uint64_t now = 0;
    for (int s = 0; s < InputStateCount; ++s)
        if (input.State(s))
            now |= uint64_t(1) << s;
    // One line for the states let go, one for those taken, each only when there are some.
    for (const bool taken : {false, true}) {
        std::string line = taken ? "press" : "release";
        const size_t bare = line.size();
        for (int s = 0; s < InputStateCount; ++s) {
            const uint64_t bit = uint64_t(1) << s;
            if (bool(now & bit) == taken && bool(FStates & bit) != taken) {
                line += ' ';
                line += StateName(s);
            }
        }
        if (line.size() > bare)
            Write(line);
    }
    FStates = now;
}

void TRecorder::WriteEdits() {
    TControlForm* dialog = FProgram.Control.get();
    if (!dialog || !dialog->IsOpen())
        return;
    for (const std::string& name : DialogEditNames()) {
        const std::string text = dialog->EditText(name);
        std::string& known = FEdits[name];
        if (text == known)
            continue;
        known = text;
        WriteDump(Write("dialog set " + name + " " + text), "dialog", -1);
    }
}

void TRecorder::Started() {
    WriteReads();
    // The default needs no line: recordings made with the sound on read as they always did.
    if (!FProgram.SoundAtStart)
        Write("sound 0");
    WriteDump(Write("start"), "start", -1);
    Write("items " + HexChecksum(ImageItemsChecksum(*FProgram.Game)));
}

void TRecorder::KeyDelivered(int key) {
    FPendingKey = key;
}

void TRecorder::KeyHandled() {
    if (FPendingKey < 0)
        return;
    WriteReads();
    const int line = Write("key " + std::to_string(FPendingKey));
    FPendingKey = -1;
    // Esc: the replay's line shows the game after its shut-down.
    if (FProgram.App.Terminated())
        FKeyLine = line;
    else
        WriteDump(line, "key", -1);
}

void TRecorder::TickStarting() {
    WriteEdits();
    FTickCouldRun = FProgram.Game->DXDraw.CanDraw();
}

void TRecorder::TickRan(int lag) {
    WriteReads();
    WriteStates();
    WriteDump(Write("tick " + std::to_string(lag)), "tick", FTickCouldRun ? 1 : 0);
}

void TRecorder::ActiveChanged(bool active) {
    Write(active ? "active 1" : "active 0");
}

void TRecorder::DialogAction(const std::string& action, const std::string& edit, bool done) {
    if (action == "open") {
        // F2's line, written once the dialog is open, as a replay writes it.
        for (const std::string& name : DialogEditNames())
            FEdits[name] = FProgram.Control->EditText(name);
        KeyHandled();
        return;
    }
    if (!done) {
        WriteEdits();
        WriteReads();
        FActionLine = Write("dialog " + action + (edit.empty() ? "" : " " + edit));
        return;
    }
    // A spinner changes its edit as the replay's click does.
    if (TControlForm* dialog = FProgram.Control.get())
        for (const std::string& name : DialogEditNames())
            FEdits[name] = dialog->EditText(name);
    WriteDump(FActionLine, "dialog", -1);
}

void TRecorder::ShutDown() {
    if (FKeyLine > 0)
        WriteDump(FKeyLine, "key", -1);
    FKeyLine = 0;
}
