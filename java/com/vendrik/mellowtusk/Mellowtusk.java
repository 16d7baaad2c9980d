package com.vendrik.mellowtusk;

import java.util.ArrayDeque;

/**
 * The host activity as the native game sees it. The game calls the five static methods, all
 * without arguments and all returning the one instance: two tell the host whether the title
 * screen is up, two show and hide the more-games view, and getInstance is called on every
 * hardware back-key press. In the other direction the host sends the game JSON messages through
 * {@link #sendToGame}, from any thread; the game answers them on its own main thread.
 *
 * <p>The host keeps a short trace of the calls it received, newest last, for whoever drives or
 * checks it (the views themselves are the platform's part and are not in this class).
 */
public final class Mellowtusk {
    private static final Mellowtusk INSTANCE = new Mellowtusk();
    private static final int TRACE_LIMIT = 64;
    private static final ArrayDeque<String> trace = new ArrayDeque<>();

    private boolean mainScreen;
    private boolean moreShown;

    private Mellowtusk() {}

    public static Mellowtusk mainScreenTrue() {
        synchronized (INSTANCE) {
            INSTANCE.mainScreen = true;
        }
        record("mainScreenTrue");
        return INSTANCE;
    }

    public static Mellowtusk mainScreenFalse() {
        synchronized (INSTANCE) {
            INSTANCE.mainScreen = false;
        }
        record("mainScreenFalse");
        return INSTANCE;
    }

    public static Mellowtusk showMore() {
        synchronized (INSTANCE) {
            INSTANCE.moreShown = true;
        }
        record("showMore");
        return INSTANCE;
    }

    public static Mellowtusk hideMore() {
        synchronized (INSTANCE) {
            INSTANCE.moreShown = false;
        }
        record("hideMore");
        return INSTANCE;
    }

    public static Mellowtusk getInstance() {
        record("getInstance");
        return INSTANCE;
    }

    /** Whether the game's title screen is the one showing. */
    public synchronized boolean isMainScreen() {
        return mainScreen;
    }

    /** Whether the game last asked for the more-games view to show. */
    public synchronized boolean isMoreShown() {
        return moreShown;
    }

    /**
     * Hands the game one message, a JSON object whose "calling_method_name" names it and whose
     * optional "calling_method_params" carries its parameters. Bound by the native side when the
     * game starts; safe from any thread.
     */
    public static native void sendToGame(String json);

    /** Asks the game to step back one screen, as the back key does outside the title. */
    public static void changeLabelSelector() {
        sendToGame("{\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\"}");
    }

    /** Returns the traced calls, oldest first, and starts a new trace. */
    public static String[] takeCalls() {
        synchronized (trace) {
            String[] calls = trace.toArray(new String[0]);
            trace.clear();
            return calls;
        }
    }

    private static void record(String call) {
        synchronized (trace) {
            if (trace.size() == TRACE_LIMIT) trace.removeFirst();
            trace.addLast(call);
        }
    }
}
