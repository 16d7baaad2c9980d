package com.vendrik.mellowtusk.test;

import com.vendrik.mellowtusk.Mellowtusk;

/** A host class whose static initialiser fails, so it is found but can never be used. */
public final class BrokenHost {
    private static final Object VIEWS = load();

    private BrokenHost() {}

    private static Object load() {
        throw new IllegalStateException("no views");
    }

    public static Mellowtusk mainScreenTrue() {
        return VIEWS == null ? null : Mellowtusk.getInstance();
    }
}
