// Reading many files of a folder at once, as fast as a browser lets a page.

// `work` done on each of `items`, no more than `atOnce` at a time, the results in the items' order. A browser
// reads a folder's files faster a few at a time than one by one.
export async function inTurns(items, atOnce, work) {
  const results = new Array(items.length);
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const at = next++;
      results[at] = await work(items[at]);
    }
  };
  await Promise.all(Array.from({ length: Math.min(atOnce, items.length) }, worker));
  return results;
}

// The first `limit` bytes of each file, or null for one the browser will not read. A browser reads many
// small files much faster as one: each group is read whole, and a group that fails file by file. Only a file
// longer than the limit is cut, since a cut costs the browser as much as a read.
async function readGroup(group, limit) {
  const parts = group.map((file) => {
    try {
      return file.size > limit ? file.slice(0, limit) : file;
    } catch (error) {
      return null;
    }
  });
  if (parts.every((part) => part instanceof Blob)) {
    try {
      const whole = new Uint8Array(await new Blob(parts).arrayBuffer());
      let at = 0;
      return parts.map((part) => whole.subarray(at, (at += part.size)));
    } catch (error) {
      /* file by file, below */
    }
  }
  return inTurns(parts, 1, async (part) => {
    try {
      return new Uint8Array(await part.arrayBuffer());
    } catch (error) {
      return null;
    }
  });
}

export async function readAll(files, limit) {
  const groups = [];
  for (let from = 0; from < files.length; from += 64) groups.push(files.slice(from, from + 64));
  return (await inTurns(groups, 8, (group) => readGroup(group, limit))).flat();
}
