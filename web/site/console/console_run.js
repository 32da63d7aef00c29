// A run of the console's program with given entries, typed as a learner types them: the next
// entry and Enter where the program waits at a prompt (its open line ends in the blanks before the
// field), and Enter alone where it waits otherwise, as at the closing pause. An entry that a
// program never asks for, after one it read only in part, is never typed. The run's lines are
// those the console completed, the echo of what was typed included, as the transcript shows them.
export async function runWith(console, entries) {
    const waiting = [...entries];
    const status = await console.start(() =>
        console.type((/\s$/.test(console.output.open) && waiting.shift()) || ""),
    );
    return { lines: [...console.output.lines], status };
}
