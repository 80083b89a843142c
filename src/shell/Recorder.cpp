// Recording a live game.
#include "shell/Recorder.h"

#include "shell/GameFolders.h"

#include "engine/Errors.h"
#include "engine/Input.h"
#include "options/Options.h"

#include <algorithm>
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

std::string TRecordingFileSystem::WatchedName(const std::string& path) const {
    const std::string resolved = Resolve(path);
    const bool watched = !Watched.empty() && resolved.rfind(Watched + "System/", 0) == 0;
    return watched ? resolved.substr(Watched.size()) : std::string();
}

template <class F>
void TRecordingFileSystem::Note(TOperation operation, const std::string& name, F&& run) {
    TEvent event;
    event.Operation = operation;
    event.Name = name;
    try {
        run(event);
    } catch (const EInOutError& e) {
        // A file that is not there, as the game saw it: the replay finds no file there either.
        // Any other failure is raised in the replay with the text the game showed.
        const bool missing = operation == TOperation::Read && e.Code == ENOENT;
        event.Result = missing ? TEvent::Missing : TEvent::Failed;
        event.Text = missing ? std::string() : e.what();
        FEvents.push_back(std::move(event));
        throw;
    }
    FEvents.push_back(std::move(event));
}

std::vector<uint8_t> TRecordingFileSystem::ReadFile(const std::string& path) {
    const std::string name = WatchedName(path);
    if (name.empty())
        return TFileSystem::ReadFile(path);
    std::vector<uint8_t> bytes;
    Note(TOperation::Read, name, [&](TEvent& event) {
        bytes = TFileSystem::ReadFile(path);
        event.Text.assign(bytes.begin(), bytes.end());
    });
    return bytes;
}

void TRecordingFileSystem::CheckWritable(const std::string& path) {
    const std::string name = WatchedName(path);
    if (name.empty())
        return TFileSystem::CheckWritable(path);
    Note(TOperation::Check, name, [&](TEvent&) { TFileSystem::CheckWritable(path); });
}

void TRecordingFileSystem::ReplaceFiles(const std::vector<TReplacement>& files) {
    std::vector<std::string> names;
    for (const TReplacement& file : files)
        if (std::string name = WatchedName(file.Path); !name.empty())
            names.push_back(std::move(name));
    if (names.empty())
        return TFileSystem::ReplaceFiles(files);
    // The checks before the writes note themselves; a failure after them is the writes', and
    // is noted against the first file, whose replay meets it before anything is written.
    const size_t before = FEvents.size();
    try {
        TFileSystem::ReplaceFiles(files);
    } catch (const EInOutError& e) {
        const bool checkFailed =
            std::any_of(FEvents.begin() + ptrdiff_t(before), FEvents.end(),
                        [](const TEvent& event) { return event.Result == TEvent::Failed; });
        if (!checkFailed)
            FEvents.push_back({TOperation::Write, names.front(), TEvent::Failed, e.what()});
        throw;
    }
    for (std::string& name : names)
        FEvents.push_back({TOperation::Write, std::move(name), TEvent::Done, {}});
}

TRecordingPlatform::TRecordingPlatform(TPlatform& inner) : TForwardingPlatform(inner) {
    FFiles.Watched = FolderOf(inner.ExecutablePath());
}

bool WriteRecordingHeader(TRecordFile& script) {
    return script.WriteLine("recording " + std::to_string(RecordingVersion)) &&
           script.WriteLine("# A game of Bouncero as it was played: replay it with "
                            "bouncero-replay, watch it with bouncero --play.");
}

TRecorder::TRecorder(TProgram& program, TRecordingPlatform& platform, TRecordFile& script,
                     TRecordFile* dump)
    : FProgram(program), FPlatform(platform), FScript(script), FDump(dump),
      FExeDir(platform.FFiles.Watched) {
    if (FDump)
        FDumper = std::make_unique<TReplayDump>(*this);
    if (FScript.Lines() == 0 && !WriteRecordingHeader(FScript))
        Stopped(FScript, "recording");
    for (const std::string& name : DialogEditNames())
        FEdits[name] = FProgram.Control->EditText(name);
    FProgram.Observe(*this);
}

TRecorder::~TRecorder() {
    FProgram.StopObserving();
}

std::string TRecorder::RealPath(const std::string& relative) const {
    TFileSystem& files = FPlatform.FFiles;
    return files.RealPaths(files.Resolve(FExeDir + relative)).front();
}

std::string TRecorder::Failure() const {
    return FFailure;
}

void TRecorder::Stopped(const TRecordFile& file, const char* what) {
    const std::string lines = std::to_string(file.Lines());
    FFailure += std::string(FFailure.empty() ? "" : "; ") + "the " + what + " " + file.Path() +
                " stopped at line " + lines + ": " + file.Error();
    // Without its recording a dump could not be replayed; a dump that stopped takes nothing more.
    FDumper.reset();
    // Told at once, in the game's own error box, in lines short enough for it.
    const std::string name = file.Path().substr(file.Path().rfind('/') + 1);
    const bool recording = &file == &FScript;
    try {
        FProgram.App.ShowException("Cannot write the " + std::string(what) + " " + name + ": " +
                                   file.Error() + ".\n" + "Its first " + lines +
                                   " lines are kept; the game goes on " +
                                   (recording ? "unrecorded" : "without it"));
    } catch (...) {
    }
}

int TRecorder::Write(const std::string& line) {
    if (FScript.Failed())
        return 0;
    if (!FScript.WriteLine(line)) {
        Stopped(FScript, "recording");
        return 0;
    }
    return FScript.Lines();
}

void TRecorder::WriteDump(int line, const std::string& command, int ran) {
    if (!FDumper || line == 0 || FDump->Failed())
        return;
    if (!FDump->WriteLine(FDumper->Line(line, command, ran)))
        Stopped(*FDump, "live dump");
}

void TRecorder::WriteFileEvents() {
    using TEvent = TRecordingFileSystem::TEvent;
    for (const TEvent& event : FPlatform.FFiles.TakeEvents()) {
        const std::string& name = event.Name;
        const std::string error = " " + EscapeFileText(event.Text);
        switch (event.Operation) {
        case TFileOutcomes::TOperation::Read:
            if (event.Result == TEvent::Done) {
                auto known = FReadContent.find(name);
                if (known != FReadContent.end() && known->second == event.Text)
                    break;
                Write("file " + name + " " + EscapeFileText(event.Text));
                FReadContent[name] = event.Text;
                break;
            }
            Write((event.Result == TEvent::Missing ? "nofile " + name : "noread " + name + error));
            FReadContent.erase(name);
            break;
        case TFileOutcomes::TOperation::Check:
            Write(event.Result == TEvent::Done ? "writable " + name : "unwritable " + name + error);
            break;
        case TFileOutcomes::TOperation::Write:
            Write(event.Result == TEvent::Done ? "wrote " + name : "nowrite " + name + error);
            break;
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
    WriteFileEvents();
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
    WriteFileEvents();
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
    WriteFileEvents();
    WriteStates();
    WriteDump(Write("tick " + std::to_string(lag)), "tick", FTickCouldRun ? 1 : 0);
}

void TRecorder::ActiveChanged(bool active) {
    Write(active ? "active 1" : "active 0");
}

void TRecorder::SoundStarted(const std::string& list, const std::string& item) {
    if (FDumper)
        FSounds.push_back(list + "/" + item);
}

void TRecorder::BoxShown(const std::string& text) {
    if (FDumper)
        FBoxes.push_back(text);
}

void TRecorder::DialogAction(const std::string& action, const std::string& edit, bool done) {
    if (action == "open") {
        // F2's line, written once the dialog is open, as a replay writes it.
        for (const std::string& name : DialogEditNames())
            FEdits[name] = FProgram.Control->EditText(name);
        KeyHandled();
        return;
    }
    if (action == "edit") {
        // Typed: written at once, with the dialog as it now stands, so that every edit typed
        // over a paused game has its own line and the replay passes through the same states.
        WriteEdits();
        return;
    }
    if (!done) {
        // The edits as the action finds them come first.
        WriteEdits();
        return;
    }
    // The action's line once it is done, after what came of the files it read and wrote (OK's
    // checks and writes): the replay must know those outcomes before it carries the action out.
    WriteFileEvents();
    WriteDump(Write("dialog " + action + (edit.empty() ? "" : " " + edit)), "dialog", -1);
    // A spinner changes its edit as the replay's click does.
    if (TControlForm* dialog = FProgram.Control.get())
        for (const std::string& name : DialogEditNames())
            FEdits[name] = dialog->EditText(name);
}

void TRecorder::ShutDown() {
    if (FKeyLine > 0)
        WriteDump(FKeyLine, "key", -1);
    FKeyLine = 0;
}
