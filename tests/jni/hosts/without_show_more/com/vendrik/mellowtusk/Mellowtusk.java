package com.vendrik.mellowtusk;

import java.util.ArrayList;
import java.util.List;

/** A host activity of an older build: it has every static method the game calls but showMore. */
public final class Mellowtusk {
    private static final Mellowtusk INSTANCE = new Mellowtusk();
    private static final List<String> trace = new ArrayList<>();

    private Mellowtusk() {}

    public static Mellowtusk mainScreenTrue() {
        return record("mainScreenTrue");
    }

    public static Mellowtusk mainScreenFalse() {
        return record("mainScreenFalse");
    }

    public static Mellowtusk hideMore() {
        return record("hideMore");
    }

    public static Mellowtusk getInstance() {
        return record("getInstance");
    }

    public static synchronized String[] takeCalls() {
        String[] calls = trace.toArray(new String[0]);
        trace.clear();
        return calls;
    }

    private static synchronized Mellowtusk record(String call) {
        trace.add(call);
        return INSTANCE;
    }
}
