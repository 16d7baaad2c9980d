package com.vendrik.mellowtusk.test;

import com.vendrik.mellowtusk.Mellowtusk;

/**
 * A host that gets the game's methods wrong in each way the native side must survive: a method
 * with another signature, an instance method where a static one is looked for, a method that is
 * not there (mainScreenFalse) and one that throws. The ping methods cover every return type.
 */
public final class PartialHost {
    public static int hits;

    private PartialHost() {}

    public static Mellowtusk mainScreenTrue() {
        ++hits;
        return null;
    }

    public static void showMore() {
        ++hits;
    }

    public Mellowtusk hideMore() {
        ++hits;
        return null;
    }

    public static Mellowtusk getInstance() {
        throw new IllegalStateException("no activity yet");
    }

    public static void pingVoid() { ++hits; }
    public static boolean pingBoolean() { ++hits; return true; }
    public static byte pingByte() { ++hits; return 1; }
    public static char pingChar() { ++hits; return 'x'; }
    public static short pingShort() { ++hits; return 2; }
    public static int pingInt() { ++hits; return 3; }
    public static long pingLong() { ++hits; return 4L; }
    public static float pingFloat() { ++hits; return 5f; }
    public static double pingDouble() { ++hits; return 6.0; }
    public static String pingString() { ++hits; return "seven"; }
    public static int[] pingArray() { ++hits; return new int[] {8}; }

    public native void instanceSend(String json);
    public static native void intSend(int json);
}
