// The player record as the .NET runtime sees it, for checking our save files against the real
// BinaryFormatter. Compiled as SlotsGame.exe, so that its library name is the game's.
//
//   mono SlotsGame.exe write DIR   writes every case as DIR/<case>.bin with its dump DIR/<case>.txt
//   mono SlotsGame.exe read DIR    reads every DIR/*.bin and writes its dump as DIR/*.txt
//
// A dump is one line per value, floats and date-times as their raw bits and texts as UTF-8 hex,
// so that nothing is lost in printing.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class RCTimerData {
    public DateTime startDate;
    public TimeSpan time;
    public string key;
}

[Serializable]
public class RCGameData {
    public bool sound = true;
    public bool music = true;
    public float highscore;
    public uint playcount;
    public bool ads = true;
    public float coins = 2500;
    public DateTime installDate = DateTime.Now;
    public Dictionary<string, RCTimerData> timers = new Dictionary<string, RCTimerData>();
    public float xp;
    public int level = 1;
    public int installDays = -1;
    public string selectedTheme = "";
    public int zombielandBetStep = 1;
    public int luckyFarmBetStep = 1;
    public int rubyCrownBetStep = 1;
    public float volume = 1f;
}

// Maps the game's library name to this assembly, whatever its file is called.
sealed class GameBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        if (assemblyName.StartsWith("SlotsGame,")) {
            Type own = Assembly.GetExecutingAssembly().GetType(typeName);
            if (own != null)
                return own;
        }
        return null;
    }
}

[StructLayout(LayoutKind.Explicit)]
struct RawDate {
    [FieldOffset(0)] public ulong raw;
    [FieldOffset(0)] public DateTime date;
}

public static class SaveInterop {
    const long Day = 864000000000L;
    const long Install = 638400000000000000L; // a fixed moment in 2024

    static DateTime Date(long ticks, int kind) {
        RawDate d = new RawDate();
        d.raw = (ulong)ticks | ((ulong)kind << 62);
        return d.date;
    }

    static ulong Raw(DateTime date) {
        RawDate d = new RawDate();
        d.date = date;
        return d.raw;
    }

    static string Bits(float value) {
        return "0x" + BitConverter.ToUInt32(BitConverter.GetBytes(value), 0).ToString("x8");
    }

    static string Hex(string text) {
        if (text == null)
            return "null";
        StringBuilder b = new StringBuilder();
        foreach (byte x in Encoding.UTF8.GetBytes(text))
            b.Append(x.ToString("x2"));
        return "'" + b.ToString() + "'";
    }

    static RCGameData Fresh() {
        RCGameData data = new RCGameData();
        data.installDate = Date(Install, 2);
        return data;
    }

    static void AddTimer(RCGameData data, string key, long start, long time) {
        RCTimerData timer = new RCTimerData();
        timer.startDate = Date(start, 2);
        timer.time = new TimeSpan(time);
        timer.key = key; // one string object for the map key and the timer's key, as in the game
        data.timers.Add(key, timer);
    }

    // Keep these in step with the builders of the C++ interop test.
    static Dictionary<string, RCGameData> Cases() {
        Dictionary<string, RCGameData> cases = new Dictionary<string, RCGameData>();
        cases["new"] = Fresh();

        RCGameData one = Fresh();
        one.coins = 12345.5f;
        one.selectedTheme = "CrownSlots";
        AddTimer(one, "wheel", Install + Day, Day);
        cases["one"] = one;

        RCGameData several = Fresh();
        AddTimer(several, "wheel", Install + 3 * Day, Day);
        AddTimer(several, "present", Install + 3 * Day + 1234567, 18000000000L);
        AddTimer(several, "bonus", Install, 1);
        AddTimer(several, "extra", Install + 7, 0);
        cases["several"] = several;

        RCGameData addRemove = Fresh();
        AddTimer(addRemove, "wheel", Install, Day);
        addRemove.timers.Remove("wheel");
        cases["addremove"] = addRemove;

        // Removed slots are reused, most recently freed first.
        RCGameData churn = Fresh();
        AddTimer(churn, "a", Install + 1, 10);
        AddTimer(churn, "b", Install + 2, 20);
        AddTimer(churn, "c", Install + 3, 30);
        churn.timers.Remove("a");
        churn.timers.Remove("b");
        AddTimer(churn, "d", Install + 4, 40);
        AddTimer(churn, "e", Install + 5, 50);
        AddTimer(churn, "f", Install + 6, 60);
        cases["churn"] = churn;

        RCGameData unicode = Fresh();
        unicode.selectedTheme = "Zombieland \u00c6r\u00f8 \u65e5\u672c \U0001F3B0";
        AddTimer(unicode, "pr\u00e9sent \u2603", Install, Day);
        cases["unicode"] = unicode;

        RCGameData extremes = Fresh();
        extremes.highscore = float.NaN;
        extremes.coins = float.PositiveInfinity;
        extremes.xp = float.NegativeInfinity;
        extremes.volume = BitConverter.ToSingle(BitConverter.GetBytes(1), 0); // smallest denormal
        extremes.playcount = uint.MaxValue;
        extremes.level = int.MinValue;
        extremes.installDays = int.MaxValue;
        extremes.zombielandBetStep = 0;
        extremes.luckyFarmBetStep = -1;
        extremes.rubyCrownBetStep = int.MaxValue;
        extremes.sound = false;
        extremes.music = false;
        extremes.ads = false;
        extremes.installDate = Date(DateTime.MaxValue.Ticks, 2);
        AddTimer(extremes, "min", 0, long.MinValue);
        AddTimer(extremes, "max", DateTime.MaxValue.Ticks, long.MaxValue);
        AddTimer(extremes, "x", Install, -1);
        cases["extremes"] = extremes;

        RCGameData kind3 = Fresh();
        kind3.installDate = Date(Install + 5, 3);
        AddTimer(kind3, "wheel", Install + 9, Day);
        kind3.timers["wheel"].startDate = Date(Install + 9, 3);
        cases["kind3"] = kind3;

        RCGameData negativeZero = Fresh();
        negativeZero.coins = -0.0f;
        negativeZero.highscore = float.MaxValue;
        negativeZero.xp = float.Epsilon * 3;
        negativeZero.volume = 0.1f;
        cases["floats"] = negativeZero;
        return cases;
    }

    static string Dump(RCGameData data) {
        StringBuilder b = new StringBuilder();
        b.Append("sound=").Append(data.sound ? 1 : 0).Append('\n');
        b.Append("music=").Append(data.music ? 1 : 0).Append('\n');
        b.Append("highscore=").Append(Bits(data.highscore)).Append('\n');
        b.Append("playcount=").Append(data.playcount).Append('\n');
        b.Append("ads=").Append(data.ads ? 1 : 0).Append('\n');
        b.Append("coins=").Append(Bits(data.coins)).Append('\n');
        b.Append("installDate=0x").Append(Raw(data.installDate).ToString("x16")).Append('\n');
        if (data.timers == null) {
            b.Append("timers=null\n");
        } else {
            // What the dictionary itself would write: its counters.
            SerializationInfo info = new SerializationInfo(typeof(Dictionary<string, RCTimerData>), new FormatterConverter());
            data.timers.GetObjectData(info, new StreamingContext(StreamingContextStates.All));
            b.Append("timers.version=").Append(info.GetInt32("Version")).Append('\n');
            b.Append("timers.hashSize=").Append(info.GetInt32("HashSize")).Append('\n');
            foreach (KeyValuePair<string, RCTimerData> pair in data.timers) {
                b.Append("timer ").Append(Hex(pair.Key)).Append(" startDate=0x").Append(Raw(pair.Value.startDate).ToString("x16"));
                b.Append(" time=").Append(pair.Value.time.Ticks).Append(" key=").Append(Hex(pair.Value.key));
                b.Append(" shared=").Append(object.ReferenceEquals(pair.Key, pair.Value.key) ? 1 : 0).Append('\n');
            }
        }
        b.Append("xp=").Append(Bits(data.xp)).Append('\n');
        b.Append("level=").Append(data.level).Append('\n');
        b.Append("installDays=").Append(data.installDays).Append('\n');
        b.Append("selectedTheme=").Append(Hex(data.selectedTheme)).Append('\n');
        b.Append("zombielandBetStep=").Append(data.zombielandBetStep).Append('\n');
        b.Append("luckyFarmBetStep=").Append(data.luckyFarmBetStep).Append('\n');
        b.Append("rubyCrownBetStep=").Append(data.rubyCrownBetStep).Append('\n');
        b.Append("volume=").Append(Bits(data.volume)).Append('\n');
        return b.ToString();
    }

    static void Serialize(Stream stream, object graph) {
        new BinaryFormatter().Serialize(stream, graph);
    }

    static void WriteAll(string dir) {
        foreach (KeyValuePair<string, RCGameData> c in Cases()) {
            using (FileStream f = File.Create(Path.Combine(dir, c.Key + ".bin")))
                Serialize(f, c.Value);
            File.WriteAllText(Path.Combine(dir, c.Key + ".txt"), Dump(c.Value));
        }

        // An old save: the game overwrote a longer file from its first byte without truncating it.
        string tail = Path.Combine(dir, "tail.bin");
        using (FileStream f = File.Create(tail))
            Serialize(f, Cases()["several"]);
        using (FileStream f = new FileStream(tail, FileMode.OpenOrCreate, FileAccess.Write))
            Serialize(f, Cases()["one"]);
        File.WriteAllText(Path.Combine(dir, "tail.txt"), Dump(Cases()["one"]));

        // Null members, which the game never writes but .NET can.
        RCGameData nulls = Fresh();
        nulls.selectedTheme = null;
        nulls.timers = null;
        using (FileStream f = File.Create(Path.Combine(dir, "nulls.bin")))
            Serialize(f, nulls);
        File.WriteAllText(Path.Combine(dir, "nulls.txt"), Dump(nulls));
    }

    static void ReadAll(string dir) {
        foreach (string file in Directory.GetFiles(dir, "*.bin")) {
            string dump;
            try {
                BinaryFormatter formatter = new BinaryFormatter();
                formatter.Binder = new GameBinder();
                using (FileStream f = File.OpenRead(file))
                    dump = Dump((RCGameData)formatter.Deserialize(f));
            } catch (Exception e) {
                dump = "error: " + e.GetType().Name + ": " + e.Message + "\n";
            }
            File.WriteAllText(Path.ChangeExtension(file, ".txt"), dump);
        }
    }

    public static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "write") {
            WriteAll(args[1]);
            return 0;
        }
        if (args.Length == 2 && args[0] == "read") {
            ReadAll(args[1]);
            return 0;
        }
        Console.Error.WriteLine("usage: SlotsGame.exe write|read DIR");
        return 2;
    }
}
