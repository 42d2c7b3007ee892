begin { note } x := 's' end;
