// Saving where the browser may not write in the folder: by downloads.

export function download(name, bytes, type = "text/plain") {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// A saved file, downloaded.
export function holdForDownload(name, bytes) {
  download(name, bytes);
  return "downloaded";
}
